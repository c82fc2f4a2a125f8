#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;

namespace attendance {

struct ProgramIdentity
{
    // The program file's name, also the first word of --version.
    QString name;
    // The lines under the usage line of --help, in English; shown translated.
    const char *description;
    // The desktop entry's name without ".desktop"; also the icon's name in the icon theme.
    QString desktopId;
    // The icon built into the program, for copies that run without an installed icon theme.
    QString builtInIcon;
    // How --help names the one file the program may be given to open ("FILE", with its line
    // below it), empty when it takes none.
    QString fileArgument = {};
    const char *fileArgumentDescription = nullptr; // in English; shown translated
};

// Answers --help and --version before any window exists, so they work without a display: call
// it first in main(). Returns the exit code when the program is to end, nullopt when it is to go
// on. Options it does not know are left for the window application, which takes Qt's own.
[[nodiscard]] std::optional<int> answerInfoOptions(int argc, char *argv[],
                                                   const ProgramIdentity &identity);

// What is left of the command line once the application has taken Qt's options. The programs
// take no options of their own and at most one file where the identity names one, which must be
// an existing file; anything else is refused with a line on stderr.
struct WindowArguments
{
    std::optional<int> exitCode; // set when the program is to end with it
    QString file;                // the file given, as an absolute path; empty when none
};
[[nodiscard]] WindowArguments readWindowArguments(const QStringList &arguments,
                                                  const ProgramIdentity &identity);

// Names the application, its version, desktop entry and window icon, maps the form's font and
// loads Qt's Chinese texts. Call it once the application exists, before the window is made.
void prepareWindowApplication(QApplication &app, const ProgramIdentity &identity);

} // namespace attendance
