/*
 * Collects the program's names, icon and help texts and lets the shared start-up routine run
 * Form1Window with them, returning its exit status. QT_TRANSLATE_NOOP only marks the two texts for
 * translation, so the struct holds the English literals.
 */
#include "form1window.h"

#include <windowprogram.h>

int main(int argc, char *argv[])
{
    const attendance::ProgramIdentity identity{
        QStringLiteral("Quorvel"),
        QT_TRANSLATE_NOOP("ProgramIdentity",
                          "Attendance record extractor: reads a terminal's Intel HEX memory dump, "
                          "writes every line's data and rebuilds, checks and writes K340/K560 "
                          "punch records."),
        QStringLiteral("org.example.quorvel"),
        QStringLiteral(":/icons/org.example.quorvel.png"),
        QStringLiteral("FILE"),
        QT_TRANSLATE_NOOP("ProgramIdentity",
                          "Opens with this hex file as the source, as if chosen with …; nothing "
                          "is read yet."),
    };
    return attendance::runWindowProgram<Form1Window>(argc, argv, identity);
}
