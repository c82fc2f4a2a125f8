#include "form1window.h"

#include <windowprogram.h>

int main(int argc, char *argv[])
{
    const attendance::ProgramIdentity identity{
        QStringLiteral("Quorvel"),
        QStringLiteral("考勤记录提取：读取考勤机的Hex内存转储，保存每行数据，并重建、检查和保存"
                       "K340/K560打卡记录。\n"
                       "Attendance record extractor: reads a terminal's Intel HEX memory dump, "
                       "writes every line's data and rebuilds, checks and writes K340/K560 punch "
                       "records."),
        QStringLiteral("org.example.quorvel"),
        QStringLiteral(":/icons/org.example.quorvel.png"),
        QStringLiteral("FILE"),
        QStringLiteral("以该Hex文件为数据来源打开，尚不读取。\n"
                       "Opens with this hex file as the source, as if chosen with …; nothing "
                       "is read yet."),
    };
    return attendance::runWindowProgram<Form1Window>(argc, argv, identity);
}
