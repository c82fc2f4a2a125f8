/*
 * Describes the daily sheet as a table: a list of columns and a function that fills the cells of
 * one row when asked. Columns and cells are listed in separate places and must keep the same
 * order, with the machine column present in both or in neither. Headings and flag words are picked
 * from English and Chinese pairs when the table is made, so its language is fixed from then on.
 */
#include "dailytable.h"

namespace quorvel {

namespace {

struct Words
{
    const char16_t *english;
    const char16_t *chinese;

    QString in(SheetLanguage language) const
    {
        return QString::fromUtf16(language == SheetLanguage::Chinese ? chinese : english);
    }
};

constexpr Words DateWords{u"date", u"日期"};
constexpr Words IdWords{u"id", u"工号"};
constexpr Words MachineWords{u"machine", u"机号"};
constexpr Words NameWords{u"name", u"姓名"};
constexpr Words FirstWords{u"first", u"首次"};
constexpr Words LastWords{u"last", u"末次"};
constexpr Words SpanWords{u"span", u"时长"};
constexpr Words PunchesWords{u"punches", u"次数"};
constexpr Words TimesWords{u"times", u"打卡时间"};
constexpr Words FlagsWords{u"flags", u"标记"};

// In the order of DailyFlagsInOrder.
constexpr Words FlagWords[] = {{u"single", u"单次"},
                               {u"repeat", u"重复"},
                               {u"unknown-id", u"未知工号"},
                               {u"overnight", u"跨夜"}};
// Catches a missing or surplus word but not a wrong order: two swapped entries would still compile
// and mislabel the flags.
static_assert(std::size(FlagWords) == std::size(DailyFlagsInOrder));

} // namespace

SheetTable dailySheetTable(const DailySheet &sheet, bool withSeconds, SheetLanguage language)
{
    SheetTable table;
    const auto column = [&](const Words &heading, CellKind kind) {
        table.columns.push_back({heading.in(language), kind, withSeconds});
    };
    column(DateWords, CellKind::Date);
    column(IdWords, CellKind::Text);
    if (sheet.withMachine)
        column(MachineWords, CellKind::Text);
    column(NameWords, CellKind::Text);
    column(FirstWords, CellKind::Time);
    column(LastWords, CellKind::Time);
    column(SpanWords, CellKind::Duration);
    column(PunchesWords, CellKind::Number);
    column(TimesWords, CellKind::Text);
    // Taken just before the flags column is added, so it is that column's index from 0: 8 without
    // a machine column, 9 with one.
    table.filterColumn = int(table.columns.size());
    column(FlagsWords, CellKind::Text);
    for (const QString &heading : sheet.moreHeadings)
        table.columns.push_back({heading, CellKind::Text, false});

    QStringList flagWords;
    for (const Words &words : FlagWords)
        flagWords << words.in(language);
    table.rowCount = qsizetype(sheet.rows.size());
    // The flag words are captured by value because the local list is gone by the time rows are
    // filled; the sheet is captured by reference.
    table.fillRow = [&sheet, withSeconds, flagWords](qsizetype index, QVariantList &cells) {
        constexpr qsizetype LongestTime = 9; // HH:MM:SS and a blank
        const DailyRow &row = sheet.rows[size_t(index)];
        QString times;
        times.reserve(qsizetype(row.seconds.size()) * LongestTime);
        for (const int second : row.seconds) {
            if (!times.isEmpty())
                times += u' ';
            // A punch at second 93600 is written as 02:00, since clockTime() takes it back to
            // 7200. The span keeps the full difference, so it stays right across midnight.
            appendTimeText(times, DailyRow::clockTime(second), withSeconds);
        }
        QString flags;
        // Flags of 10 (2 + 8) give the words for repeat and overnight, in that order, with a blank
        // between.
        for (size_t flag = 0; flag < std::size(DailyFlagsInOrder); ++flag) {
            if (!(row.flags & DailyFlagsInOrder[flag]))
                continue;
            if (!flags.isEmpty())
                flags += u' ';
            flags += flagWords[qsizetype(flag)];
        }
        cells.clear();
        cells << row.date << QString::fromLatin1(row.identifier);
        if (sheet.withMachine)
            cells << QString::fromLatin1(row.machine);
        cells << row.name << row.first() << row.last() << row.span() << qint64(row.seconds.size())
              << times << flags;
        for (const QString &more : row.more)
            cells << more;
    };
    return table;
}

} // namespace quorvel
