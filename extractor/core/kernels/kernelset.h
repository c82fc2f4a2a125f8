#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// The sets built beside the plain one: SSE2 and AVX2 on x86-64, where every processor has SSE2
// and AVX2 is asked for at run time.
#if defined(__x86_64__)
#define QUORVEL_X86_KERNELS 1
#endif

namespace quorvel {

// The instruction sets that the extraction's per-processor kernels are built for (see kernels/).
// One is chosen per run; the plain set runs everywhere and gives what every other one gives.
enum class KernelSet { Scalar, Sse2, Avx2 };

// The environment variable that forces a set by its name.
inline constexpr char KernelsVariable[] = "QUORVEL_KERNELS";

QByteArrayView kernelSetName(KernelSet set);
std::optional<KernelSet> kernelSetNamed(QByteArrayView name);
// The sets built into this program that this processor runs, the plain one first.
QList<KernelSet> availableKernelSets();
bool processorRuns(KernelSet set);
// The last of availableKernelSets(): the one a run takes unless told otherwise.
KernelSet fastestKernelSet();

// The set that QUORVEL_KERNELS names, or the fastest one when it is unset or empty; when it names
// no set this processor runs, no set and the name as given.
struct KernelChoice
{
    std::optional<KernelSet> set;
    QByteArray refusedName;
};
KernelChoice kernelSetFromEnvironment();

} // namespace quorvel
