#include "form1window.h"

#include <windowprogram.h>

int main(int argc, char *argv[])
{
    const attendance::ProgramIdentity identity{
        QStringLiteral("Vardeck"),
        QStringLiteral("考勤机设置：通过串口向考勤机发送工作设置、机号、序列号和开机LOGO。\n"
                       "Attendance terminal configurator: sends a terminal its settings, a new "
                       "machine number, its serial number and a boot logo over a serial port."),
        QStringLiteral("org.example.vardeck"),
        QStringLiteral(":/icons/org.example.vardeck.png"),
    };
    return attendance::runWindowProgram<Form1Window>(argc, argv, identity);
}
