#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

// Runs work() in a forked child of the test, so that what it changes for its own process (a file
// size limit, a mount, its end by a signal) never reaches the test. The child sends back what
// work() returns.
namespace childprocess {

struct Outcome
{
    int waitStatus = 0;
    QByteArray output;
};

inline std::optional<Outcome> run(const std::function<QByteArray()> &work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(pipeEnds[0]);
        const QByteArray output = work();
        for (qsizetype written = 0; written < output.size();) {
            const ssize_t n =
                write(pipeEnds[1], output.constData() + written, size_t(output.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        // No exit handlers: they belong to the test process.
        _exit(0);
    }
    close(pipeEnds[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, n);
    close(pipeEnds[0]);
    if (waitpid(pid, &outcome.waitStatus, 0) != pid)
        return std::nullopt;
    return outcome;
}

} // namespace childprocess
