#pragma once

#include "sse2.h"

#if defined(QUORVEL_X86_KERNELS)

namespace quorvel::kernels {

// The SSE2 set with a common line of a terminal kind read in two 32-byte blocks instead of three
// 16-byte ones; only for processors that have AVX2 (asked at run time). The rest of the program
// keeps the instructions every x86-64 processor has: only the reader is built for AVX2.
struct Avx2 : Sse2
{
    static constexpr KernelSet Set = KernelSet::Avx2;

    static qsizetype wholeCommonRecordLine(const char *at, char first, char second,
                                           CommonRecordData &data);
};

} // namespace quorvel::kernels

#endif
