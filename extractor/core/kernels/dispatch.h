#pragma once

#include "kernelset.h"
#include "scalar.h"

#if defined(QUORVEL_X86_KERNELS)
#include "avx2.h"
#include "sse2.h"
#endif

#include <utility>

namespace quorvel::kernels {

// Calls `work` with the kernel set's type as its argument (work(Scalar{}), work(Sse2{}), ...), so
// that code templated on a set runs on the one a run chose.
template<typename Work> decltype(auto) withKernels(KernelSet set, Work &&work)
{
    switch (set) {
#if defined(QUORVEL_X86_KERNELS)
    case KernelSet::Sse2:
        return std::forward<Work>(work)(Sse2{});
    case KernelSet::Avx2:
        return std::forward<Work>(work)(Avx2{});
#endif
    default:
        return std::forward<Work>(work)(Scalar{});
    }
}

} // namespace quorvel::kernels

// Names every kernel set built into this program, for explicit instantiations:
// QUORVEL_FOR_EACH_KERNEL_SET(X) expands to X(quorvel::kernels::Scalar) and the others.
#if defined(QUORVEL_X86_KERNELS)
#define QUORVEL_FOR_EACH_KERNEL_SET(X)                                                             \
    X(quorvel::kernels::Scalar) X(quorvel::kernels::Sse2) X(quorvel::kernels::Avx2)
#else
#define QUORVEL_FOR_EACH_KERNEL_SET(X) X(quorvel::kernels::Scalar)
#endif
