#pragma once

#include <QtGlobal>

namespace quorvel {

// The letter case of rows packed together: a row is held as half a byte per digit, so every
// packed row of a run has the case of the first one with letters.
enum class LetterCase { Undecided, Upper, Lower };

// Whether a row whose letters are of these cases packs with rows of case `rows`; settles that
// case on the first letters met. A row of both cases packs with none.
inline bool packsWith(LetterCase &rows, bool upper, bool lower)
{
    if (upper && lower)
        return false;
    const LetterCase met = upper ? LetterCase::Upper : lower ? LetterCase::Lower : rows;
    if (rows == LetterCase::Undecided)
        rows = met;
    return rows == met;
}

namespace kernels {

// Where a kernel hands the standard data lines it takes whole (see commonline.h): each line's
// data and CR LF for the run's intermediate text, and its data packed as the listing's row. The
// kernel writes the lines into room the sink gives and then says how many it wrote, so that a
// line costs no call.
class CommonRowSink
{
public:
    struct Room
    {
        char *text = nullptr;    // CommonDataLineLength bytes a line: its data, CR LF
        uchar *packed = nullptr; // CommonDataLength / 2 bytes a line: two digits a byte
        LetterCase letters = LetterCase::Undecided; // of the rows packed before
    };

    // Room for `lines` more lines; none (null pointers) when the rows cannot be packed so, and
    // then the kernel takes no line.
    virtual Room room(qsizetype lines) = 0;
    // The first `lines` lines of the room are written, numbered from firstLine on; `letters` is
    // the room's case as packsWith() left it.
    virtual void taken(qint64 firstLine, qsizetype lines, LetterCase letters) = 0;

protected:
    ~CommonRowSink() = default;
};

} // namespace kernels
} // namespace quorvel
