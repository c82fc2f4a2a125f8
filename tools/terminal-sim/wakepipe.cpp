/*
 * Turns a wake-up into a readable pipe end, so one ppoll() can wait for it, line input and a
 * deadline together. waitUntil() leaves the byte unread, so one wake() also cuts short later
 * waits.
 */
#include "wakepipe.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace termsim {

bool WakePipe::open()
{
    close();
    return pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0;
}

void WakePipe::close()
{
    for (int &fd : fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void WakePipe::wake() const
{
    const char byte = 0;
    // A full pipe fails here instead of blocking; the read end is readable by then anyway.
    [[maybe_unused]] const ssize_t written = ::write(fds[1], &byte, 1);
}

WakePipe::WaitEnd WakePipe::waitUntil(Clock::time_point deadline, int fd) const
{
    using namespace std::chrono;
    for (;;) {
        // Recomputed on each pass, so a signal (EINTR) doesn't lengthen the wait.
        const auto remaining = deadline - Clock::now();
        if (remaining <= Clock::duration::zero())
            return WaitEnd::Deadline;
        const auto seconds = duration_cast<std::chrono::seconds>(remaining);
        const timespec timeout{time_t(seconds.count()),
                               long(duration_cast<nanoseconds>(remaining - seconds).count())};
        // poll() skips an entry whose fd is negative.
        pollfd watched[2] = {{fds[0], POLLIN, 0}, {fd, POLLIN, 0}};
        const int ready = ppoll(watched, 2, &timeout, nullptr);
        if (ready < 0 && errno != EINTR)
            return WaitEnd::Woken;
        // A wake wins when both are ready.
        if (ready > 0)
            return watched[0].revents != 0 ? WaitEnd::Woken : WaitEnd::Input;
    }
}

} // namespace termsim
