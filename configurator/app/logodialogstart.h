#pragma once

#include <QString>

// The package's examples folder (with its bmp.txt) as seen from the folder that holds the
// installed program.
extern const QString ExamplesFromProgramFolder;

// Where the logo file dialog opens before the user has chosen a file. An installed copy finds no
// bmp.txt beside itself (its folder is the system's), so it opens among the package's examples,
// where these are installed; otherwise empty: the platform's default, as always.
[[nodiscard]] QString firstLogoFolder(const QString &programFolder, bool installedCopy);
