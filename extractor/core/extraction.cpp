/*
 * Runs one extraction: reads the source line by line, writes each line's data to an intermediate
 * file and, in a terminal kind, rebuilds records from that data and writes the good ones to a
 * second file. run() opens and commits the files, readSource() drives the loop and takeRecords()
 * handles the records of one line; the last two return nothing on success and a message on
 * failure. Every failure of a run leaves through failed(), which empties the listing.
 */
#include "extraction.h"

#include "datafield.h"
#include "errdata.h"
#include "linefilewriter.h"
#include "linereader.h"
#include "listingmodel.h"
#include "recordassembler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>

namespace quorvel {

namespace {

// A bad line is quoted in its message up to this many characters.
constexpr qsizetype QuotedLineLength = 60;
// The listing's text is reserved up front up to this size; beyond it, it grows as it fills.
constexpr qsizetype MaxListingReservation = qsizetype(1) << 30;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString quotedLine(QByteArrayView line)
{
    // A line of 60 characters is quoted whole; one of 61 is cut to its first 60 and an ellipsis.
    // Latin-1 gives one character per byte, so the cut splits none.
    if (line.size() <= QuotedLineLength)
        return QString::fromLatin1(line);
    return QString::fromLatin1(line.first(QuotedLineLength)) + u'…';
}

QString cannotOpenSource(const QFile &source)
{
    return QStringLiteral("无法打开源文件 %1：%2")
        .arg(nativePath(source.fileName()), source.errorString());
}

QString cannotReadSource(const QFile &source, const QString &reason)
{
    return QStringLiteral("读取源文件 %1 时出错：%2").arg(nativePath(source.fileName()), reason);
}

QString badByteCount(qint64 lineNumber, QByteArrayView line)
{
    // The quoted line goes in last, so that a %1 or %2 among its own characters is not taken for a
    // marker.
    return QStringLiteral("第 %1 行的第 2、3 个字符不是两位十六进制数字，读取已停止：%2")
        .arg(lineNumber)
        .arg(quotedLine(line));
}

QString cannotCreate(const LineFileWriter &file)
{
    return QStringLiteral("无法创建文件 %1：%2").arg(nativePath(file.path()), file.errorString());
}

QString cannotWrite(const LineFileWriter &file)
{
    return QStringLiteral("写入文件 %1 时出错：%2")
        .arg(nativePath(file.path()), file.errorString());
}

QString cannotDelete(const QFile &file)
{
    return QStringLiteral("无法删除中间文件 %1：%2")
        .arg(nativePath(file.fileName()), file.errorString());
}

const QString NoOutputFolder = QStringLiteral("没有指定存放输出文件的文件夹。");

bool canCreateFileIn(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Creating a file is the real test, since permission flags need not tell whether it would
    // succeed. The probe is removed again when it goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("quorvel-probe-XXXXXX")));
    return probe.open();
}

// One run: the first pass over the source, and in a terminal kind the reassembly of each line's
// data as soon as it has been written to the intermediate file, so that the source is read once.
class ExtractionRun
{
public:
    ExtractionRun(const ExtractionRequest &request, ListingModel &listing)
        : m_request(request)
        , m_settings(kindSettings(request.kind))
        , m_listing(listing)
    {}

    ExtractionResult run();

private:
    bool isTerminalKind() const { return m_settings.kind != OutputKind::StandardData; }
    std::optional<QString> readSource(QFile &source, LineFileWriter &intermediate,
                                      LineFileWriter *recordFile);
    std::optional<QString> takeRecords(qint64 lineNumber, QByteArrayView data,
                                       LineFileWriter &recordFile);
    ExtractionResult failed(const QString &error);

    const ExtractionRequest &m_request;
    const KindSettings m_settings;
    ListingModel &m_listing;
    std::optional<RecordAssembler> m_assembler;
    ExtractionResult m_result;
};

ExtractionResult ExtractionRun::run()
{
    m_listing.clear();
    if (m_request.outputFolder.isEmpty())
        return failed(NoOutputFolder);

    QFile source(m_request.sourcePath);
    // The source is opened before any output, so that one that cannot be opened leaves no new file
    // behind.
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(cannotOpenSource(source));

    const QDir folder(m_request.outputFolder);
    const QTime time = m_request.timeOfDay.isValid() ? m_request.timeOfDay : QTime::currentTime();
    LineFileWriter intermediate(folder.filePath(intermediateFileName(m_settings, time)));
    if (!intermediate.open())
        return failed(cannotCreate(intermediate));

    std::optional<LineFileWriter> recordFile;
    if (isTerminalKind()) {
        // takeRecords() uses the assembler without a check, so it must exist before readSource()
        // starts.
        m_assembler.emplace(m_settings, machinePrefix(m_settings.kind, m_request.machineText));
        recordFile.emplace(folder.filePath(recordFileName(m_settings)));
        if (!recordFile->open())
            return failed(cannotCreate(*recordFile));
    }

    // A 5 MiB source reserves 5 MiB, a 3 GiB one only 1 GiB.
    m_listing.reserveBytes(std::min(source.size(), MaxListingReservation));
    {
        const ListingModel::Batch batch(m_listing);
        // On an error failed() empties the listing while the batch is still open: the return value
        // is made before the batch is destroyed.
        if (const auto error =
                readSource(source, intermediate, recordFile ? &*recordFile : nullptr))
            return failed(*error);
        if (!intermediate.commit())
            return failed(cannotWrite(intermediate));
        if (recordFile && !recordFile->commit()) {
            // The intermediate file is already committed here, so it has to be removed explicitly,
            // or the failed run would leave it behind.
            QFile::remove(intermediate.path());
            return failed(cannotWrite(*recordFile));
        }
    }

    m_result.ok = true;
    if (!isTerminalKind()) {
        m_result.targetPath = intermediate.path();
        return m_result;
    }
    m_result.targetPath = recordFile->path();
    QFile written(intermediate.path());
    // The record file is committed by now, so an intermediate file that cannot be deleted only
    // adds a warning to a good result.
    if (!written.remove())
        m_result.warning = cannotDelete(written);
    return m_result;
}

std::optional<QString> ExtractionRun::readSource(QFile &source, LineFileWriter &intermediate,
                                                 LineFileWriter *recordFile)
{
    LineReader reader(source, MaxUsedLineLength);
    qint64 lineNumber = 0;
    QByteArrayView line;
    LineReader::Status status;
    while ((status = reader.next(line)) == LineReader::Status::Line) {
        ++lineNumber;
        const std::optional<QByteArrayView> data = dataField(line);
        if (!data)
            return badByteCount(lineNumber, line);
        if (!intermediate.writeLine(*data))
            return cannotWrite(intermediate);
        if (!recordFile) {
            m_listing.append(lineNumber, *data);
        } else if (const auto error = takeRecords(lineNumber, *data, *recordFile)) {
            return error;
        }
    }
    if (status == LineReader::Status::ReadError)
        return cannotReadSource(source, reader.errorString());
    // Standard data counts lines; in a terminal kind takeRecords() has counted the good records
    // instead.
    if (!recordFile)
        m_result.total = lineNumber;
    return std::nullopt;
}

std::optional<QString> ExtractionRun::takeRecords(qint64 lineNumber, QByteArrayView data,
                                                  LineFileWriter &recordFile)
{
    for (const QByteArrayView record : m_assembler->takeLine(data)) {
        // A bad record does not stop the run: it is kept for the result but goes neither to the
        // listing nor to the file. Of four records with one bad, the total grows by three.
        if (isBadRecord(record, m_settings.machineType)) {
            m_result.badRecords.append(QString::fromLatin1(record));
            continue;
        }
        m_listing.append(lineNumber, record);
        if (!recordFile.writeLine(record))
            return cannotWrite(recordFile);
        ++m_result.total;
    }
    return std::nullopt;
}

// Starts from a fresh result, so that counts and bad records gathered before the failure do not
// reach the caller.
ExtractionResult ExtractionRun::failed(const QString &error)
{
    m_listing.clear();
    ExtractionResult result;
    result.error = error;
    return result;
}

} // namespace

ExtractionResult runExtraction(const ExtractionRequest &request, ListingModel &listing)
{
    return ExtractionRun(request, listing).run();
}

// Tries the program's folder first, then the source's. An empty answer, used as the request's
// output folder, makes run() fail with NoOutputFolder.
QString chooseOutputFolder(const QString &programFolder, const QString &sourcePath)
{
    if (canCreateFileIn(programFolder))
        return programFolder;
    const QString sourceFolder = QFileInfo(sourcePath).absolutePath();
    if (!sourcePath.isEmpty() && canCreateFileIn(sourceFolder))
        return sourceFolder;
    return {};
}

} // namespace quorvel
