#pragma once

#include "commandline.h"

#include <QApplication>

namespace attendance {

// The whole main() of a window program: --help and --version without a display, then the
// application, its window and the event loop.
template<typename Window>
int runWindowProgram(int argc, char *argv[], const ProgramIdentity &identity)
{
    if (const std::optional<int> done = answerInfoOptions(argc, argv, identity))
        return *done;
    QApplication app(argc, argv);
    if (const std::optional<int> done = refuseLeftoverArguments(QApplication::arguments()))
        return *done;
    prepareWindowApplication(app, identity);
    Window window;
    window.show();
    return QApplication::exec();
}

} // namespace attendance
