/*
 * Decides which kernel set a run uses. One table drives the lookups by set and by name and the
 * list of sets this processor runs. The default is that list's last entry, unless the environment
 * names another.
 */
#include "kernelset.h"

#include <QtGlobal>

namespace quorvel {

namespace {

struct NamedSet
{
    KernelSet set;
    const char *name;
};

// Order matters: fastestKernelSet() takes the last entry that the processor runs.
constexpr NamedSet Names[] = {
    {KernelSet::Scalar, "scalar"},
    {KernelSet::Sse2, "sse2"},
    {KernelSet::Avx2, "avx2"},
};

} // namespace

QByteArrayView kernelSetName(KernelSet set)
{
    for (const NamedSet &named : Names) {
        if (named.set == set)
            return named.name;
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<KernelSet> kernelSetNamed(QByteArrayView name)
{
    for (const NamedSet &named : Names) {
        if (name == named.name)
            return named.set;
    }
    return std::nullopt;
}

bool processorRuns(KernelSet set)
{
    switch (set) {
    case KernelSet::Scalar:
        return true;
#if defined(QUORVEL_X86_KERNELS)
    case KernelSet::Sse2:
        return true; // every x86-64 processor has it
    case KernelSet::Avx2: {
        static const bool has = __builtin_cpu_supports("avx2");
        return has;
    }
#endif
    // Sets not built in land here, so without the x86 kernels "sse2" is a known name that is still
    // refused.
    default:
        return false;
    }
}

QList<KernelSet> availableKernelSets()
{
    QList<KernelSet> sets;
    for (const NamedSet &named : Names) {
        if (processorRuns(named.set))
            sets.append(named.set);
    }
    return sets;
}

KernelSet fastestKernelSet()
{
    // Scalar always runs, so the list is never empty and constLast() is valid.
    static const KernelSet fastest = availableKernelSets().constLast();
    return fastest;
}

KernelChoice kernelSetFromEnvironment()
{
    const QByteArray name = qgetenv(KernelsVariable);
    if (name.isEmpty())
        return {fastestKernelSet(), {}};
    const std::optional<KernelSet> set = kernelSetNamed(name);
    if (set && processorRuns(*set))
        return {set, {}};
    // Names match exactly, so "AVX2" in capitals ends here too.
    return {std::nullopt, name};
}

} // namespace quorvel
