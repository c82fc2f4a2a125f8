#pragma once

#include <run/failure.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quorvel {

// The path that names standard output for a period output.
inline const QString StandardOutputPath = QStringLiteral("-");

// One of a run's period outputs (--csv, --rejects, --daily). Its bytes go to a copy aside while
// the run goes on: for a regular file (or none yet) a new file beside it, renamed over it at the
// end; for a pipe, a character device or standard output ("-") a temporary file of the system's,
// whose bytes it is given at the end, since a rename would put a regular file in its place and a
// piece given early could not be taken back. Anything else (a folder) is refused. Without
// putInPlace(), the copy aside is removed and the target keeps what it held.
class PeriodFile
{
public:
    explicit PeriodFile(const QString &path);
    ~PeriodFile();
    PeriodFile(const PeriodFile &) = delete;
    PeriodFile &operator=(const PeriodFile &) = delete;

    bool isWanted() const { return !m_path.isEmpty(); }
    const QString &path() const { return m_path; }
    // Makes the copy aside; why it cannot be made, nullopt when it is.
    [[nodiscard]] std::optional<Failure> open();
    // Where the bytes go; the first failure is kept for complete().
    QIODevice &device() { return *m_aside; }
    void write(const QByteArray &bytes);
    // Ends the copy aside: why it is not whole (a full disk), nullopt when it is.
    [[nodiscard]] std::optional<Failure> complete();
    // Puts the complete copy in place: why that failed, nullopt when done. A file that was there
    // is kept beside it under a temporary name until it is let go or put back.
    [[nodiscard]] std::optional<Failure> putInPlace();
    // Once put in place: puts back the file that was there, or removes the new one where none
    // was; false when that fails, the new text then staying in place.
    [[nodiscard]] bool takeBack();
    // Once put in place: lets the file that was there go.
    void letEarlierGo();
    // Where the earlier text is kept after a takeBack() that failed; empty where there is none.
    const QString &earlierKeptAt() const { return m_earlier; }
    bool isStream() const { return m_stream; }
    // Whether the target was there before the run, so that nothing put in place keeps it.
    bool existed() const { return m_existed; }

private:
    QString m_path;
    QString m_placeAt; // a regular file's path, a symbolic link followed
    bool m_stream = false;
    bool m_existed = false;
    std::unique_ptr<QFile> m_aside;
    QString m_writeError;
    bool m_placed = false;
    QString m_earlier; // the file that was there, kept while the others are put in place
};

// The period outputs of one run, committed together: each is written aside, and all are put in
// place only once every one is complete, so that a run that is refused, or a disk that fills,
// leaves every earlier one as it was. The streams are given their bytes first, as they can fail
// where a rename seldom does; should a rename fail all the same, the files renamed before it are
// put back as they were.
class PeriodFiles
{
public:
    PeriodFiles(const QString &csvPath, const QString &rejectsPath, const QString &dailyPath);

    [[nodiscard]] std::optional<Failure> open();
    PeriodFile &csv() { return m_csv; }
    PeriodFile &rejects() { return m_rejects; }
    PeriodFile &daily() { return m_daily; }
    bool anyWanted() const;

    struct Outcome
    {
        std::optional<Failure> error; // why the outputs are not all in place
        // The targets changed: put in place (on a failure, those that could not be put back), or
        // a stream written to.
        QStringList touched;
    };
    // Completes every output and puts them all in place.
    [[nodiscard]] Outcome commit();
    // Every output wanted, in the order they are committed.
    std::vector<const PeriodFile *> wanted() const;

private:
    PeriodFile m_csv;
    PeriodFile m_rejects;
    PeriodFile m_daily;
};

} // namespace quorvel
