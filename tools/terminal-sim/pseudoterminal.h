#pragma once

#include <QByteArray>
#include <QString>

namespace termsim {

// The master side of a pseudo-terminal, plus one fd of its slave side that is held open and never
// read: without it, every close of the program's port would hang up the master (POLLHUP, EIO).
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal() { close(); }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // Opens a new pair with the slave in raw mode (no echo, no CR/LF translation).
    [[nodiscard]] bool open(QString *error);
    void close();

    int masterFd() const { return master; }
    int heldSlaveFd() const { return heldSlave; }
    QString slavePath() const { return path; }

    // Writes what the line takes now; a slave side that nobody reads loses the rest, as a
    // real line does when no one listens.
    void write(const QByteArray &bytes) const;
    // Bytes written to the slave side that its reader has not taken in yet.
    int unreadBySlave() const;

private:
    int master = -1;
    int heldSlave = -1;
    QString path;
};

} // namespace termsim
