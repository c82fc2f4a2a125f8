#pragma once

#include <chrono>

namespace termsim {

// Lets stop() interrupt the worker thread wherever it waits: for line input or for a deadline.
class WakePipe
{
public:
    using Clock = std::chrono::steady_clock;

    WakePipe() = default;
    ~WakePipe() { close(); }
    WakePipe(const WakePipe &) = delete;
    WakePipe &operator=(const WakePipe &) = delete;

    [[nodiscard]] bool open();
    void close();
    void wake() const;
    int readFd() const { return fds[0]; }

    enum class WaitEnd { Deadline, Input, Woken };

    // Sleeps until `deadline` with the precision of ppoll (no busy wait), or until `fd` (when
    // given) has input, or until wake() is called.
    [[nodiscard]] WaitEnd waitUntil(Clock::time_point deadline, int fd = -1) const;
    // False when woken.
    [[nodiscard]] bool sleepUntil(Clock::time_point deadline) const
    {
        return waitUntil(deadline) != WaitEnd::Woken;
    }

private:
    int fds[2] = {-1, -1};
};

} // namespace termsim
