#pragma once

#include <QByteArray>

#include <random>

namespace dumpgen {

enum class Content { K340, K560, Raw };

// The byte image of a terminal's record memory, handed out in pieces of any size: every record
// stands behind the kind's delimiter, and the last one is followed by a closing delimiter.
//
// Records never cross a 64 KB segment: the tail of a segment is filled with delimiters, so the
// line before an extended-address record ends on a delimiter and a record is never joined with
// the address bytes. Record digits are BCD and bad records use only the letters B to E, so the
// delimiter ("AA" or "FF99") occurs nowhere but between records, and every record of the image is
// one candidate for the extractor.
class TerminalMemory
{
public:
    static constexpr qint64 kSegmentSize = 0x10000;

    TerminalMemory(Content content, quint64 seed, double badShare);

    [[nodiscard]] QByteArray take(qsizetype count);
    // What is left of the current record, and the closing delimiter.
    [[nodiscard]] QByteArray closing();

    qint64 goodRecords() const { return goodRecords_; }
    qint64 badRecords() const { return badRecords_; }

private:
    QByteArray nextUnit();
    QByteArray nextRecordText();
    QByteArray randomDigits(int count);
    QByteArray twoDigits(int value) const;
    void spoil(QByteArray &recordText);
    double chance();
    int below(int bound);

    Content content_;
    double badShare_;
    std::mt19937_64 random_;
    QByteArray pending_;
    qint64 position_ = 0;
    qint64 goodRecords_ = 0;
    qint64 badRecords_ = 0;
};

} // namespace dumpgen
