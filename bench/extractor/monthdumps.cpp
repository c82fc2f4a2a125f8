// Writes what a payroll month looks like to quorvel-cli: the daily K340 dumps of one terminal
// whose memory keeps growing (each dump holds the records of all earlier days, behind a history
// of older ones) and a staff list of everyone who punches, with Chinese names. See
// bench/README.md.
#include <intelhexwriter.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <random>

namespace {

constexpr quint8 Delimiter = 0xAA;
constexpr qsizetype RecordBytes = 9; // the delimiter, three bytes of identifier, five of time
constexpr qint64 SegmentSize = 0x10000;
constexpr int FirstIdentifier = 1001;
constexpr int PunchesPerDay = 4;
constexpr int MinutesPerHour = 60;

quint8 bcd(int value)
{
    return quint8((value / 10) << 4 | value % 10);
}

// The terminal's memory as it grows: records one after the other, none across a 64 KB segment
// (the tail of a segment is filled with delimiters, as the terminal's memory has it).
class Memory
{
public:
    void add(int identifier, const QDate &date, int minuteOfDay)
    {
        if (m_bytes.size() % SegmentSize + RecordBytes > SegmentSize)
            m_bytes.append(QByteArray(SegmentSize - m_bytes.size() % SegmentSize, char(Delimiter)));
        const char record[RecordBytes] = {char(Delimiter),
                                          char(bcd(identifier / 10000 % 100)),
                                          char(bcd(identifier / 100 % 100)),
                                          char(bcd(identifier % 100)),
                                          char(bcd(date.year() % 100)),
                                          char(bcd(date.month())),
                                          char(bcd(date.day())),
                                          char(bcd(minuteOfDay / MinutesPerHour)),
                                          char(bcd(minuteOfDay % MinutesPerHour))};
        m_bytes.append(record, RecordBytes);
    }
    qsizetype size() const { return m_bytes.size(); }

    // The first `bytes` of the memory as a dump, closed by a delimiter.
    bool write(const QString &path, qsizetype bytes) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        dumpgen::IntelHexWriter writer(file);
        writer.writeData(QByteArrayView(m_bytes).first(bytes));
        writer.writeData(QByteArray(1, char(Delimiter)));
        return writer.finish();
    }

private:
    QByteArray m_bytes;
};

// A day's punches of one person: in, out for lunch, back, out, minutes scattered; now and then
// a double punch a minute apart, or a forgotten one.
void addDay(Memory &memory, std::mt19937_64 &random, int identifier, const QDate &date)
{
    static constexpr int Usual[PunchesPerDay] = {8 * 60, 12 * 60, 13 * 60, 17 * 60 + 30};
    std::uniform_int_distribution<int> scatter(-10, 10);
    std::uniform_int_distribution<int> percent(0, 99);
    for (const int minute : Usual) {
        if (percent(random) < 2)
            continue;
        const int at = minute + scatter(random);
        memory.add(identifier, date, at);
        if (percent(random) < 3)
            memory.add(identifier, date, at + 1);
    }
}

QString chineseName(std::mt19937_64 &random)
{
    static const QString Family = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
    static const QString Given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀英华");
    std::uniform_int_distribution<qsizetype> family(0, Family.size() - 1);
    std::uniform_int_distribution<qsizetype> given(0, Given.size() - 1);
    return QString(Family[family(random)]) + Given[given(random)] + Given[given(random)];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes day01.hex ... dayNN.hex, the growing dumps of one terminal over a month "
        "(March 2026), and staff.csv into FOLDER."));
    parser.addHelpOption();
    const QCommandLineOption staffOption(QStringLiteral("staff"),
                                         QStringLiteral("People who punch (default 2000)."),
                                         QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption daysOption(QStringLiteral("days"),
                                        QStringLiteral("Days, one dump each (default 30)."),
                                        QStringLiteral("n"), QStringLiteral("30"));
    const QCommandLineOption historyOption(
        QStringLiteral("history-days"),
        QStringLiteral("Days of older records ahead of the month (default 35, which makes the "
                       "dumps 10 MB on average)."),
        QStringLiteral("n"), QStringLiteral("35"));
    parser.addOptions({staffOption, daysOption, historyOption});
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where to write."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QDir folder(parser.positionalArguments().constFirst());
    const int staff = parser.value(staffOption).toInt();
    const int days = parser.value(daysOption).toInt();
    const int historyDays = parser.value(historyOption).toInt();

    std::mt19937_64 random(1);
    Memory memory;
    const QDate first(2026, 3, 1);
    for (QDate day = first.addDays(-historyDays); day < first; day = day.addDays(1)) {
        for (int person = 0; person < staff; ++person)
            addDay(memory, random, FirstIdentifier + person, day);
    }
    QTextStream out(stdout);
    qint64 total = 0;
    for (int d = 0; d < days; ++d) {
        for (int person = 0; person < staff; ++person)
            addDay(memory, random, FirstIdentifier + person, first.addDays(d));
        // A card nobody has in the list.
        memory.add(999999, first.addDays(d), 9 * 60);
        const QString name =
            folder.filePath(QStringLiteral("day%1.hex").arg(d + 1, 2, 10, QLatin1Char('0')));
        if (!memory.write(name, memory.size())) {
            out << "cannot write " << name << Qt::endl;
            return 1;
        }
        total += QFileInfo(name).size();
    }

    QFile list(folder.filePath(QStringLiteral("staff.csv")));
    if (!list.open(QIODevice::WriteOnly)) {
        out << "cannot write " << list.fileName() << Qt::endl;
        return 1;
    }
    QByteArray text = "id,name,dept\r\n";
    for (int person = 0; person < staff; ++person)
        text += QByteArray::number(FirstIdentifier + person) + ',' + chineseName(random).toUtf8() +
                ",D" + QByteArray::number(person % 12) + "\r\n";
    list.write(text);
    out << days << " dumps, " << total / 1000000 << " MB in all, the last "
        << QFileInfo(
               folder.filePath(QStringLiteral("day%1.hex").arg(days, 2, 10, QLatin1Char('0'))))
                   .size() /
               1000000
        << " MB; " << staff << " staff" << Qt::endl;
    return 0;
}
