/*
 * Opens a pseudo-terminal pair, sets it up as a raw serial line and moves bytes through its master
 * side. The slave is opened here too, which gives a descriptor for its line settings and its
 * unread byte count.
 */
#include "pseudoterminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace termsim {

namespace {

// Reads errno, so it has to run before a clean-up call can change it; that is why open() keeps the
// result and calls close() afterwards.
bool fail(QString *error, const char *step)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QLatin1String(step),
                                              QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool makeRaw(int fd)
{
    termios attributes{};
    if (tcgetattr(fd, &attributes) != 0)
        return false;
    cfmakeraw(&attributes);
    return tcsetattr(fd, TCSANOW, &attributes) == 0;
}

} // namespace

bool PseudoTerminal::open(QString *error)
{
    // Opening again first gives up the earlier pair, so no descriptor leaks.
    close();
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return fail(error, "posix_openpt");
    char name[128];
    // Non-blocking, so that write() returns on a full queue instead of stalling the worker thread.
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0 ||
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0) {
        const bool result = fail(error, "pseudo-terminal set-up");
        close();
        return result;
    }
    heldSlave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (heldSlave < 0 || !makeRaw(heldSlave)) {
        const bool result = fail(error, name);
        close();
        return result;
    }
    path = QString::fromLocal8Bit(name);
    return true;
}

void PseudoTerminal::close()
{
    if (heldSlave >= 0)
        ::close(heldSlave);
    if (master >= 0)
        ::close(master);
    heldSlave = master = -1;
}

void PseudoTerminal::write(const QByteArray &bytes) const
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A full queue (EAGAIN) ends here as well, and the remaining bytes are dropped.
        if (n <= 0)
            return;
        done += n;
    }
}

int PseudoTerminal::unreadBySlave() const
{
    int count = 0;
    return heldSlave >= 0 && ioctl(heldSlave, FIONREAD, &count) == 0 ? count : 0;
}

} // namespace termsim
