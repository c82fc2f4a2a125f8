#pragma once

#include "commandline.h"

#include <QApplication>

namespace attendance {

// The whole main() of a window program: --help and --version without a display, then the
// application, its window (given the file on the line, for a program that takes one) and the
// event loop.
template<typename Window>
int runWindowProgram(int argc, char *argv[], const ProgramIdentity &identity)
{
    if (const std::optional<int> done = answerInfoOptions(argc, argv, identity))
        return *done;
    QApplication app(argc, argv);
    const WindowArguments arguments = readWindowArguments(QApplication::arguments(), identity);
    if (arguments.exitCode)
        return *arguments.exitCode;
    prepareWindowApplication(app, identity);
    Window window;
    // A file given on the line is taken as if it had been chosen in the window.
    if constexpr (requires { window.useSourceFile(arguments.file); }) {
        if (!arguments.file.isEmpty())
            (void)window.useSourceFile(arguments.file);
    }
    window.show();
    return QApplication::exec();
}

} // namespace attendance
