/*
 * Starts the windowed program: main fills in the program's identity and hands it, with the command
 * line, to runWindowProgram, whose result becomes the exit status of the process.
 */
#include "form1window.h"

#include <windowprogram.h>

int main(int argc, char *argv[])
{
    const attendance::ProgramIdentity identity{
        QStringLiteral("Vardeck"),
        QT_TRANSLATE_NOOP("ProgramIdentity",
                          "Attendance terminal configurator: sends a terminal its settings, a new "
                          "machine number, its serial number and a boot logo over a serial port."),
        QStringLiteral("org.example.vardeck"),
        QStringLiteral(":/icons/org.example.vardeck.png"),
    };
    return attendance::runWindowProgram<Form1Window>(argc, argv, identity);
}
