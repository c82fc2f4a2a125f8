#include "terminalsimulator.h"

#include "frameassembler.h"
#include "pseudoterminal.h"
#include "terminalcommands.h"
#include "terminalprotocol.h"
#include "wakepipe.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <linux/sockios.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <thread>
#include <unistd.h>
#include <vector>

namespace termsim {

using Clock = WakePipe::Clock;

namespace {

// A program that has not read a reply within its one-second reply wait will not read it.
constexpr auto ReplyTakeLimit = std::chrono::seconds(1);
constexpr auto ReplyTakePollInterval = std::chrono::milliseconds(1);

} // namespace

struct TerminalSimulator::State
{
    mutable std::mutex mutex;
    mutable std::condition_variable exchangeAdded;
    Behaviour behaviour;
    // The first terminal's memory is `memory`; the others of a bus follow in `otherMemories`.
    TerminalMemory memory;
    // Same order and length as behaviour.otherTerminals, because setBehaviour() rebuilds both
    // together; behaviour() relies on it when it pairs them by index.
    std::vector<TerminalMemory> otherMemories;
    QList<Exchange> exchanges;
    // Holds the raw bytes as they came, dropped ones included, until clearHistory().
    QByteArray received;
    std::function<void(const Exchange &)> exchangeObserver;
    std::function<void(quint8)> droppedByteObserver;
    QString devicePath;
    QString linkPath;
    // Counts frames for other addresses too; the fault frame and the hang-up frame are picked by
    // this number.
    int framesSinceStart = 0;
    // When the last byte taken would have finished arriving on a 9600-baud line.
    Clock::time_point lineFreeAt;

    // What the line is to hand to the program, in order, each piece not before its time. Only
    // the worker thread touches it.
    struct Outgoing
    {
        Clock::time_point due;      // when the line has the bytes
        Clock::time_point handOver; // when the program gets them: on the beat, if there is one
        QByteArray bytes;
    };
    std::vector<Outgoing> outgoing;
    Clock::time_point beatStart; // the beat counts from the start of serving
    bool frameBegun = false;     // a byte of the next frame has been taken

    PseudoTerminal pty;
    int listenFd = -1;     // serving over TCP: the listening socket
    int connectionFd = -1; // serving over TCP: the connection being served
    quint16 tcpPort = 0;
    WakePipe wakePipe;
    std::thread worker;

    // The fd the terminal's line is read from and written to.
    int lineFd() const { return listenFd >= 0 ? connectionFd : pty.masterFd(); }
    void serve();
    void serveTcp();
    bool serveLine(); // false when the worker must end
    void writeLine(const QByteArray &bytes) const;
    int unreadByPeer() const;
    int lineBaudRate() const;
    void closeLine();
    // False when the worker must end: stop() was called or the line was hung up.
    bool takeByte(quint8 byte, FrameAssembler &assembler);
    bool handleFrame(const AssembledFrame &frame);
    // Queues bytes for the program: on a beat, they go at the first beat not before `due`.
    void queue(const QByteArray &bytes, Clock::time_point due, int beatMs);
    void handOverDue();
    // Sleeps until `deadline`, handing queued bytes over on time meanwhile; false when woken.
    bool sleepUntil(Clock::time_point deadline);
    bool handOverAll();
    bool waitUntilReplyTaken();
    void removeLink();
};

void TerminalSimulator::State::serve()
{
#ifdef __linux__
    // The default 50 us timer slack would make every paced byte late; the pacing is meant to
    // model the line, not the scheduler.
    prctl(PR_SET_TIMERSLACK, 1UL);
#endif
    beatStart = Clock::now();
    if (listenFd >= 0)
        serveTcp();
    else
        serveLine();
}

// One connection at a time, each one a line of its own: a frame cut off by a closed connection
// is not continued by the next.
void TerminalSimulator::State::serveTcp()
{
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe.readFd(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Checked before the listening socket, so a stop request wins over a waiting connection.
        if (fds[1].revents != 0)
            return;
        // Non-blocking like the pseudo-terminal, so a peer that does not read cannot hold the
        // worker in a write.
        const int accepted = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (accepted < 0)
            continue;
        // Paced replies are written byte by byte; without this, TCP could hold the small writes
        // back and join them, and the pacing would be lost.
        const int noDelay = 1;
        setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        {
            std::lock_guard lock(mutex);
            connectionFd = accepted;
        }
        const bool goOn = serveLine();
        {
            std::lock_guard lock(mutex);
            // closeLine() may have closed the connection already and set it to -1. Closing the old
            // number again could hit a descriptor that another thread has opened since.
            if (connectionFd >= 0)
                ::close(connectionFd);
            connectionFd = -1;
        }
        if (!goOn)
            return;
    }
}

bool TerminalSimulator::State::serveLine()
{
    FrameAssembler assembler;
    outgoing.clear();
    frameBegun = false;
    char buffer[256];
    for (;;) {
        handOverDue();
        const Clock::time_point next =
            outgoing.empty() ? Clock::time_point::max() : outgoing.front().handOver;
        if (wakePipe.waitUntil(next, lineFd()) == WakePipe::WaitEnd::Woken)
            return false;
        const ssize_t count = ::read(lineFd(), buffer, sizeof buffer);
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (count <= 0)
            return listenFd >= 0; // a closed connection waits for the next; a gone line ends
        const Clock::time_point readAt = Clock::now();
        Behaviour current;
        {
            std::lock_guard lock(mutex);
            current = behaviour;
        }
        for (ssize_t i = 0; i < count; ++i) {
            // Even unpaced, no frame is complete before a 9600-baud line could have carried
            // it: the reply never comes sooner than a real terminal's could.
            lineFreeAt = std::max(readAt, lineFreeAt) + protocol::ByteTime9600;
            if (current.pace9600 && !sleepUntil(lineFreeAt))
                return false;
            const Clock::time_point takenAt = current.pace9600 ? lineFreeAt : readAt;
            if (current.echoMs >= 0)
                queue(QByteArray(1, buffer[i]), takenAt + std::chrono::milliseconds(current.echoMs),
                      current.beatMs);
            if (!frameBegun) {
                frameBegun = true;
                const bool early = (framesSinceStart + 1 == current.faultAtFrame
                                        ? current.faultReply
                                        : current.reply) == Behaviour::Reply::Early;
                if (early)
                    queue(QByteArray(1, buffer[i]),
                          lineFreeAt - protocol::ByteTime9600 +
                              std::chrono::milliseconds(current.earlyMs),
                          current.beatMs);
            }
            if (!takeByte(quint8(buffer[i]), assembler))
                return false;
        }
    }
}

void TerminalSimulator::State::queue(const QByteArray &bytes, Clock::time_point due, int beatMs)
{
    Clock::time_point handOver = due;
    if (beatMs > 0) {
        const Clock::duration beat = std::chrono::milliseconds(beatMs);
        const auto beats = (due - beatStart + beat - Clock::duration(1)) / beat;
        handOver = beatStart + beats * beat;
    }
    const auto at =
        std::upper_bound(outgoing.begin(), outgoing.end(), due,
                         [](Clock::time_point t, const Outgoing &o) { return t < o.due; });
    outgoing.insert(at, Outgoing{due, handOver, bytes});
}

void TerminalSimulator::State::handOverDue()
{
    QByteArray bytes;
    const Clock::time_point now = Clock::now();
    auto end = outgoing.begin();
    while (end != outgoing.end() && end->handOver <= now)
        bytes += (end++)->bytes;
    outgoing.erase(outgoing.begin(), end);
    if (!bytes.isEmpty())
        writeLine(bytes);
}

bool TerminalSimulator::State::sleepUntil(Clock::time_point deadline)
{
    for (;;) {
        handOverDue();
        if (Clock::now() >= deadline)
            return true;
        const Clock::time_point next =
            outgoing.empty() ? deadline : std::min(deadline, outgoing.front().handOver);
        if (!wakePipe.sleepUntil(next))
            return false;
    }
}

bool TerminalSimulator::State::handOverAll()
{
    while (!outgoing.empty()) {
        if (!sleepUntil(outgoing.back().handOver))
            return false;
    }
    return true;
}

// Writes what the line takes now. On a full queue or a closed peer the rest is dropped.
// MSG_NOSIGNAL turns a write to a closed connection into an error; the SIGPIPE it would raise
// otherwise ends the process.
void TerminalSimulator::State::writeLine(const QByteArray &bytes) const
{
    if (listenFd < 0) {
        pty.write(bytes);
        return;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(connectionFd, bytes.constData() + done,
                                 size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

int TerminalSimulator::State::unreadByPeer() const
{
    if (listenFd < 0)
        return pty.unreadBySlave();
    // Over TCP this counts the bytes the peer's side has not acknowledged yet, so 0 means
    // delivered there, not necessarily read by the program. A failed call counts as 0.
    int count = 0;
    return ioctl(connectionFd, SIOCOUTQ, &count) == 0 ? count : 0;
}

// Terminal settings belong to the slave device and not to one descriptor, so the held slave shows
// the speed the connected program has set. TCP has no speed and gives 0, as does a speed that is
// not listed here.
int TerminalSimulator::State::lineBaudRate() const
{
    termios attributes{};
    if (listenFd >= 0 || tcgetattr(pty.heldSlaveFd(), &attributes) != 0)
        return 0;
    switch (cfgetospeed(&attributes)) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

void TerminalSimulator::State::closeLine()
{
    if (listenFd < 0) {
        // Closes the held slave descriptor along with the master, so the connected program sees a
        // hang-up.
        pty.close();
        return;
    }
    std::lock_guard lock(mutex);
    if (connectionFd >= 0)
        ::close(connectionFd);
    connectionFd = -1;
}

bool TerminalSimulator::State::takeByte(quint8 byte, FrameAssembler &assembler)
{
    // Copied under the lock and called after it is released, so an observer may call the
    // simulator's getters without blocking on the mutex.
    std::function<void(quint8)> droppedObserver;
    {
        std::lock_guard lock(mutex);
        received.append(char(byte));
        droppedObserver = droppedByteObserver;
    }
    const FrameAssembler::Step step = assembler.feed(byte);
    if (step.droppedByte && droppedObserver)
        droppedObserver(*step.droppedByte);
    // A byte that completes no frame lets the worker go on; otherwise handleFrame() decides.
    return !step.frame || handleFrame(*step.frame);
}

bool TerminalSimulator::State::handleFrame(const AssembledFrame &frame)
{
    Behaviour current;
    Exchange exchange{frame.address, frame.frame, {}, false, lineBaudRate()};
    int frameNumber;
    {
        std::lock_guard lock(mutex);
        current = behaviour;
        frameNumber = ++framesSinceStart;
        const Behaviour::Reply reply =
            frameNumber == current.faultAtFrame ? current.faultReply : current.reply;
        // Every terminal on the line hears the frame; those it is for answer one after another.
        const auto take = [&](TerminalMemory &terminal) {
            const CommandOutcome outcome = applyCommand(terminal, frame);
            exchange.addressedToUs = exchange.addressedToUs || outcome.addressedToUs;
            exchange.reply += buildReply(outcome, frame.address, reply, current.wrongByte,
                                         current.extraReplyBytes);
        };
        take(memory);
        for (TerminalMemory &other : otherMemories)
            take(other);
    }
    frameBegun = false;
    if (!exchange.reply.isEmpty()) {
        const auto delay = std::chrono::milliseconds(qMax(0, current.replyDelayMs));
        // The reply starts when the frame has finished arriving on the line, not when this
        // thread got round to it; at once, when the frame is in. It never overtakes the echo.
        Clock::time_point start = current.atOnce     ? Clock::now() + delay
                                  : current.pace9600 ? lineFreeAt + delay
                                                     : std::max(lineFreeAt, Clock::now()) + delay;
        if (!outgoing.empty())
            start = std::max(start, outgoing.back().due);
        const qsizetype pauseAt =
            current.replyPauseMs > 0
                ? std::clamp<qsizetype>(current.replyPauseAfter, 0, exchange.reply.size())
                : exchange.reply.size();
        const auto pause = std::chrono::milliseconds(qMax(0, current.replyPauseMs));
        if (!current.pace9600) {
            if (pauseAt > 0)
                queue(exchange.reply.first(pauseAt), start, current.beatMs);
            if (pauseAt < exchange.reply.size())
                queue(exchange.reply.sliced(pauseAt), start + pause, current.beatMs);
        } else {
            // Each byte is handed over when it would have finished arriving at 9600 baud.
            for (qsizetype i = 0; i < exchange.reply.size(); ++i) {
                if (i == pauseAt)
                    start += pause;
                queue(exchange.reply.sliced(i, 1), start += protocol::ByteTime9600, current.beatMs);
            }
        }
    }
    if (!handOverAll())
        return false;

    std::function<void(const Exchange &)> observer;
    {
        std::lock_guard lock(mutex);
        exchanges.append(exchange);
        observer = exchangeObserver;
    }
    exchangeAdded.notify_all();
    if (observer)
        observer(exchange);

    if (frameNumber == current.hangUpAfterFrame) {
        if (!exchange.reply.isEmpty() && !waitUntilReplyTaken())
            return false;
        closeLine();
        return false;
    }
    return true;
}

// A hang-up throws away what the slave side has not read, so the last reply would often be lost
// instead of being followed by the hang-up. The line therefore stays until the reply has been
// queued for the slave and read from there, or the program sends its next byte, or a limit
// passes. No event tells when the slave reads, so its queue is polled; the kernel hands a write
// to the slave's queue asynchronously, hence "queued, then read", not just "queue empty".
bool TerminalSimulator::State::waitUntilReplyTaken()
{
    const Clock::time_point giveUpAt = Clock::now() + ReplyTakeLimit;
    bool queued = false;
    while (Clock::now() < giveUpAt) {
        // One poll finds bytes waiting and sets `queued`; a later one finds none and returns. If
        // the program reads the reply between two polls, the waiting bytes are never seen, and its
        // next byte or the time limit ends the loop.
        const bool unread = unreadByPeer() > 0;
        if (queued && !unread)
            return true;
        queued = queued || unread;
        switch (wakePipe.waitUntil(Clock::now() + ReplyTakePollInterval, lineFd())) {
        // Only a stop request gives false; taken, next byte and time limit all let the hang-up go
        // ahead.
        case WakePipe::WaitEnd::Woken:
            return false;
        case WakePipe::WaitEnd::Input:
            return true;
        case WakePipe::WaitEnd::Deadline:
            break;
        }
    }
    return true;
}

// Expects the caller to hold the mutex. The link goes only if it is still a symbolic link to this
// simulator's device, so one that has been pointed elsewhere meanwhile stays. Errors are ignored,
// and the path is forgotten in each case.
void TerminalSimulator::State::removeLink()
{
    namespace fs = std::filesystem;
    if (linkPath.isEmpty())
        return;
    const fs::path link = linkPath.toStdString();
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(link, error)) &&
        fs::read_symlink(link, error) == fs::path(devicePath.toStdString()))
        fs::remove(link, error);
    linkPath.clear();
}

TerminalSimulator::TerminalSimulator(Behaviour behaviour)
    : d(std::make_unique<State>())
{
    // Goes through the setter so that the terminals' memories are filled from the behaviour, not
    // just the behaviour stored.
    setBehaviour(behaviour);
}

TerminalSimulator::~TerminalSimulator()
{
    // A std::thread destroyed while still joinable ends the program, so the worker has to be
    // joined first.
    stop();
}

// Opens a new pseudo-terminal and starts the worker on it. Memory and history survive a stop() and
// a new start(); the frame count begins again, so the fault and hang-up frames are counted from
// here.
bool TerminalSimulator::start(QString *error)
{
    if (d->worker.joinable()) {
        if (error)
            *error = QStringLiteral("the simulator is already running; stop() it first");
        return false;
    }
    if (!d->wakePipe.open()) {
        if (error)
            *error = QStringLiteral("cannot create the wake pipe");
        return false;
    }
    if (!d->pty.open(error))
        return false;
    {
        std::lock_guard lock(d->mutex);
        d->devicePath = d->pty.slavePath();
        d->framesSinceStart = 0;
    }
    // Started last, because the worker uses the descriptors set up above without taking the lock.
    d->worker = std::thread(&State::serve, d.get());
    return true;
}

bool TerminalSimulator::listen(quint16 port, QString *error)
{
    const auto failWith = [this, error](const QString &text) {
        if (error)
            *error = text;
        if (d->listenFd >= 0)
            ::close(d->listenFd);
        d->listenFd = -1;
        return false;
    };
    if (d->worker.joinable())
        return failWith(QStringLiteral("the simulator is already running; stop() it first"));
    if (!d->wakePipe.open())
        return failWith(QStringLiteral("cannot create the wake pipe"));
    d->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (d->listenFd < 0)
        return failWith(QString::fromLocal8Bit(strerror(errno)));
    const int reuse = 1;
    // Lets the same port be bound again soon after a run, while old connections still linger in
    // TIME_WAIT.
    setsockopt(d->listenFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Bound to loopback, so only programs on this machine can connect.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname() fills in the port really bound: with port 0 the system picks a free one, and
    // listeningPort() reports that number.
    if (::bind(d->listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(d->listenFd, 1) != 0 ||
        ::getsockname(d->listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return failWith(QStringLiteral("127.0.0.1:%1: %2")
                            .arg(port)
                            .arg(QString::fromLocal8Bit(strerror(errno))));
    {
        std::lock_guard lock(d->mutex);
        d->tcpPort = ntohs(address.sin_port);
        // An empty device path makes linkTo() refuse while serving over TCP.
        d->devicePath.clear();
        d->framesSinceStart = 0;
    }
    d->worker = std::thread(&State::serve, d.get());
    return true;
}

quint16 TerminalSimulator::listeningPort() const
{
    std::lock_guard lock(d->mutex);
    return d->tcpPort;
}

// Ends the worker and releases the line; calling it again does nothing more. It must not be called
// from an observer, since those run on the worker, and a thread cannot join itself.
void TerminalSimulator::stop()
{
    // Joined before any descriptor is closed, as the worker may still be using them, and before
    // the mutex is taken, as the worker may need it to finish.
    if (d->worker.joinable()) {
        d->wakePipe.wake();
        d->worker.join();
    }
    if (d->listenFd >= 0)
        ::close(d->listenFd);
    if (d->connectionFd >= 0)
        ::close(d->connectionFd);
    d->listenFd = d->connectionFd = -1;
    d->pty.close();
    d->wakePipe.close();
    std::lock_guard lock(d->mutex);
    d->removeLink();
}

QString TerminalSimulator::devicePath() const
{
    std::lock_guard lock(d->mutex);
    return d->devicePath;
}

// Makes a symbolic link to the device and remembers it for stop(). There is one link at a time: an
// earlier one is removed first, even if the new one then fails.
bool TerminalSimulator::linkTo(const QString &linkPath, QString *error)
{
    namespace fs = std::filesystem;
    std::lock_guard lock(d->mutex);
    const auto failWith = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (d->devicePath.isEmpty())
        return failWith(QStringLiteral("the simulator has no device yet; start() it first"));
    d->removeLink();
    const fs::path link = linkPath.toStdString();
    std::error_code code;
    const fs::file_status status = fs::symlink_status(link, code);
    // A symbolic link at that path is replaced wherever it points, which also clears one left by a
    // run that was killed. A file or directory is refused and stays untouched.
    if (fs::exists(status) && !fs::is_symlink(status))
        return failWith(QStringLiteral("%1 exists and is no symbolic link").arg(linkPath));
    // Its outcome is overwritten by create_symlink(), which fails by itself if the old link is
    // still there.
    fs::remove(link, code);
    fs::create_symlink(d->devicePath.toStdString(), link, code);
    if (code)
        return failWith(
            QStringLiteral("%1: %2").arg(linkPath, QString::fromStdString(code.message())));
    d->linkPath = linkPath;
    return true;
}

// Replaces the behaviour and resets the machine and serial numbers to it, undoing changes made by
// commands. The first terminal keeps its settings and logo, while the others of a bus start with
// blank memories.
void TerminalSimulator::setBehaviour(const Behaviour &behaviour)
{
    std::lock_guard lock(d->mutex);
    d->behaviour = behaviour;
    d->memory.machineNumber = behaviour.machineNumber;
    // Padded with zero bytes or cut to exactly three: a single byte 01 becomes 01 00 00, and of
    // four bytes the last is lost. Serial replies thus keep a fixed length.
    d->memory.serialNumber =
        behaviour.serialNumber.leftJustified(protocol::SerialNumberLength, '\0', true);
    d->otherMemories.clear();
    for (const Behaviour::BusTerminal &other : behaviour.otherTerminals) {
        TerminalMemory &terminal = d->otherMemories.emplace_back();
        terminal.machineNumber = other.machineNumber;
        terminal.serialNumber =
            other.serialNumber.leftJustified(protocol::SerialNumberLength, '\0', true);
    }
}

Behaviour TerminalSimulator::behaviour() const
{
    std::lock_guard lock(d->mutex);
    Behaviour current = d->behaviour;
    // Commands change the memories and not the stored behaviour, so the current numbers are filled
    // in here. Passing the result back to setBehaviour() keeps a renumbering.
    current.machineNumber = d->memory.machineNumber;
    current.serialNumber = d->memory.serialNumber;
    for (qsizetype i = 0; i < current.otherTerminals.size(); ++i)
        current.otherTerminals[i] = {d->otherMemories[size_t(i)].machineNumber,
                                     d->otherMemories[size_t(i)].serialNumber};
    return current;
}

QList<Behaviour::BusTerminal> TerminalSimulator::terminals() const
{
    std::lock_guard lock(d->mutex);
    // The first terminal leads, then the others in the order they were given.
    QList<Behaviour::BusTerminal> all{{d->memory.machineNumber, d->memory.serialNumber}};
    for (const TerminalMemory &other : d->otherMemories)
        all.append({other.machineNumber, other.serialNumber});
    return all;
}

QList<Exchange> TerminalSimulator::exchanges() const
{
    std::lock_guard lock(d->mutex);
    return d->exchanges;
}

QByteArray TerminalSimulator::receivedBytes() const
{
    std::lock_guard lock(d->mutex);
    return d->received;
}

quint8 TerminalSimulator::machineNumber() const
{
    std::lock_guard lock(d->mutex);
    return d->memory.machineNumber;
}

// Like the other single-terminal getters, this covers the first terminal of a bus only.
TerminalSettings TerminalSimulator::settings() const
{
    std::lock_guard lock(d->mutex);
    return d->memory.settings;
}

QByteArray TerminalSimulator::serialNumber() const
{
    std::lock_guard lock(d->mutex);
    return d->memory.serialNumber;
}

QByteArray TerminalSimulator::logoImage() const
{
    std::lock_guard lock(d->mutex);
    return d->memory.logoImage;
}

int TerminalSimulator::logoPiecesReceived() const
{
    std::lock_guard lock(d->mutex);
    return d->memory.logoPiecesReceived;
}

// Empties the record but leaves the frame count and the terminals' memories alone, so a fault or
// hang-up frame still comes at its number.
void TerminalSimulator::clearHistory()
{
    std::lock_guard lock(d->mutex);
    d->exchanges.clear();
    d->received.clear();
}

bool TerminalSimulator::waitForExchanges(int count, int timeoutMs) const
{
    // `count` is the total on record since the last clearHistory(), not the number of new
    // exchanges, so it returns at once if enough are there. The wait releases the mutex, so the
    // worker can add to the list; false means the time ran out.
    std::unique_lock lock(d->mutex);
    return d->exchangeAdded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [&] { return d->exchanges.size() >= count; });
}

// The observer runs on the worker thread and holds up the line while it works. An empty function
// switches it off; a call already under way still uses the earlier one.
void TerminalSimulator::setExchangeObserver(std::function<void(const Exchange &)> observer)
{
    std::lock_guard lock(d->mutex);
    d->exchangeObserver = std::move(observer);
}

void TerminalSimulator::setDroppedByteObserver(std::function<void(quint8)> observer)
{
    std::lock_guard lock(d->mutex);
    d->droppedByteObserver = std::move(observer);
}

QString toHex(const QByteArray &bytes)
{
    // The bytes 02 1F become "02 1F"; no bytes give an empty text.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace termsim
