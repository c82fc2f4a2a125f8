#pragma once

#include <QtGlobal>

// The over-reads of the record path, stated once: where a fast move reads or writes bytes beyond
// the ones it means, how far, and the room that makes it safe. Each buffer named here says so
// beside it.
namespace quorvel::recordreach {

// A record sink's short ways move pieces in fixed moves: they read up to UsualReach bytes from a
// piece's start and up to UsualReach before the end of the head of a joined record, and write up
// to UsualReach past a record's end. The sink's text keeps UsualReach bytes of room beyond the
// longest record with its line end (RecordSink::m_recordRoom).
constexpr qsizetype UsualReach = 32;

// A carry-over piece up to CarryEnd long ends at CarryEnd in its room, which is CarryEnd +
// UsualReach long (RecordAssembler::m_carryRoom): the reads of a join that starts from it stay
// in the room. The usual last piece of a line at least CarryEnd long is kept by one move of the
// CarryEnd bytes that end the line.
constexpr qsizetype CarryEnd = 32;
static_assert(CarryEnd >= UsualReach);

// A common line's kernels read CommonLineReach bytes from the line's start (commonline.h); a
// segment hands them a line only where that many bytes of the read buffer follow its start
// (SegmentWork::takeCommonLines()).

} // namespace quorvel::recordreach
