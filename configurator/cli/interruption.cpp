#include "interruption.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int ShellSignalBase = 128;

// Written by the signal handler, read by every line's thread: lock-free, so safe in both.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteSignal(int signal)
{
    caught.store(signal, std::memory_order_relaxed);
}

} // namespace

void catchInterruptions()
{
    struct sigaction action
    {
    };
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the second signal finds the default action again.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM})
        ::sigaction(signal, &action, nullptr);
}

int interruptingSignal()
{
    return caught.load(std::memory_order_relaxed);
}

int interruptedExitStatus(int signal)
{
    return ShellSignalBase + signal;
}
