#pragma once

#include <QtGlobal>

namespace quorvel {

// Makes the pages of [from, from + bytes) that the system has not yet given memory present in
// one call, ready to be written, instead of one page fault each as they are first written: for
// the hundreds of megabytes a listing keeps, this measured a tenth of a second less per gigabyte
// of dump on one core. Where the system cannot do it, the pages come as they are written.
void prefault(char *from, qsizetype bytes);

} // namespace quorvel
