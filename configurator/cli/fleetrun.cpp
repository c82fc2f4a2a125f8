/*
 * Works the terminals of a roster with one thread for each device, while the calling thread prints
 * the outcomes in roster order. The constructor turns the rows into slots, one for each terminal,
 * and groups the slot indices into lines by device key. Each thread goes through its line and
 * hands results over with finish(), which wakes printReady(). That function returns once every
 * slot is settled; run() then joins the threads, and printSummaries() can read everything without
 * the lock. The slot and line vectors must not grow once the threads have started.
 */
#include "fleetrun.h"
#include "clitext.h"

#include "interruption.h"
#include "terminaloutcome.h"
#include "terminalwork.h"

#include <devicekey.h>
#include <roster.h>
#include <statusmessages.h>
#include <terminallink.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int ExitAllAnswered = 0;
constexpr int ExitSomeFailed = 1;

// One terminal of the roster, in roster order.
struct Slot
{
    // A slot leaves Pending once, through finish(), and does not return to it. Every slot must get
    // there, because printReady() waits for each in turn.
    enum class State { Pending, Done, NotTried };

    // Points into the request's roster, which therefore has to outlive the run unchanged.
    const vardeck::RosterRow *row = nullptr;
    quint8 machine = 0;
    State state = State::Pending;
    TerminalOutcome outcome;
};

// The terminals of one line, worked one after another.
struct Line
{
    // Spelled as in the first row that named the device. All the line's terminals are opened and
    // reported under this spelling.
    vardeck::PortChoice port;
    QString device;                // its device key
    // Indices and not pointers, because the slots vector may move its elements while the
    // constructor is still adding rows.
    std::vector<size_t> terminals; // indices into the slots, in roster order
    // Set by the line's thread, read once every thread has ended: why the port did not open.
    std::optional<vardeck::StatusMessage> openFailure;
    // Touched only by the line's own thread, so it needs no lock.
    bool settleNoticed = false; // the line's thread said that it waits for the line to settle
};

class FleetRun
{
public:
    FleetRun(const BusRequest &request, QTextStream &out, QTextStream &err);
    int run();

private:
    void workLine(Line &line);
    void finish(size_t slot, Slot::State state, const TerminalOutcome &outcome = {});
    void printReady();
    void printSummaries();

    const BusRequest &m_request;
    QTextStream &m_out;
    QTextStream &m_err;
    std::vector<Slot> m_slots;
    std::vector<Line> m_lines;

    std::mutex m_mutex; // guards the slots' state and outcome, and m_err, while the lines run
    std::condition_variable m_slotDone;
    // Used only by the printing thread. The slots before it have been printed, or passed over as
    // not tried.
    size_t m_nextToPrint = 0;
};

FleetRun::FleetRun(const BusRequest &request, QTextStream &out, QTextStream &err)
    : m_request(request)
    , m_out(out)
    , m_err(err)
{
    // One device is one line however the rows spell it: worked in parallel with itself, its
    // frames would collide on the wire.
    std::vector<const vardeck::RosterRow *> firstRowOf;
    // For example, rows with port X and machines 1 and 2, port Y and machine 1, then X again and
    // machine 3 give slots 0 to 3; line X holds slots 0, 1 and 3, and line Y holds slot 2.
    for (const vardeck::RosterRow &row : request.roster) {
        const QString key = vardeck::deviceKey(row.port);
        auto line = std::find_if(m_lines.begin(), m_lines.end(),
                                 [&key](const Line &l) { return l.device == key; });
        if (line == m_lines.end()) {
            // The insertion can move the vector's elements, so the iterator is taken anew from its
            // result. firstRowOf grows in step, which keeps one index valid for both vectors.
            line = m_lines.insert(m_lines.end(), Line{row.port, key, {}, {}, false});
            firstRowOf.push_back(&row);
        } else if (const vardeck::RosterRow *first = firstRowOf[size_t(line - m_lines.begin())];
                   first->port.displayName() != row.port.displayName()) {
            // Said only when the spelling differs; rows that repeat the same port are joined
            // without a word. No thread runs yet, so m_err needs no lock here.
            m_err << "vardeck-cli: "
                  << VardeckCli::tr("roster line %1 (%2) and line %3 (%4) name one device, %5: "
                                    "their terminals are worked as one line, one after another")
                         .arg(row.lineNumber)
                         .arg(row.port.displayName())
                         .arg(first->lineNumber)
                         .arg(first->port.displayName(), key)
                  << Qt::endl;
        }
        for (const quint8 machine : row.machines) {
            line->terminals.push_back(m_slots.size());
            m_slots.push_back(Slot{&row, machine, Slot::State::Pending, {}});
        }
    }
}

// Publishes a terminal's result to the printing thread. State and outcome change under one lock,
// so a slot that is no longer Pending has its outcome in place. Waking one thread is enough, as
// only printReady() waits.
void FleetRun::finish(size_t slot, Slot::State state, const TerminalOutcome &outcome)
{
    {
        const std::lock_guard lock(m_mutex);
        m_slots[slot].state = state;
        m_slots[slot].outcome = outcome;
    }
    m_slotDone.notify_one();
}

// Runs on the line's own thread: the link and everything it opens belong to that thread.
void FleetRun::workLine(Line &line)
{
    vardeck::TerminalLink link;
    // Once a line, however many of its terminals wait: the wait is the line's, not theirs.
    link.setSettleNotice([this, &line] {
        // The exchange returns the old value: false the first time, which lets the text through,
        // and true from then on.
        if (std::exchange(line.settleNoticed, true))
            return;
        const std::lock_guard lock(m_mutex); // one whole line among the other lines' output
        m_err << "vardeck-cli: " << vardeck::messages::waitingForLine(line.port.displayName())
              << Qt::endl;
    });
    bool lineLost = false;
    // The loop goes on after a loss or a signal instead of breaking off, because the remaining
    // slots must still be marked. A slot left Pending would keep printReady() waiting for ever.
    for (const size_t slot : line.terminals) {
        if (lineLost || interruptingSignal() != 0) {
            finish(slot, Slot::State::NotTried);
            continue;
        }
        // The slot's machine and row are fixed before the threads start, so they are read without
        // the lock. The progress callback is empty, since lines working side by side would
        // overwrite each other's progress text.
        TerminalWork work = workOnTerminal(link, m_request, line.port, m_slots[slot].machine, {});
        // The terminal at which the line was lost keeps its own outcome; only those after it are
        // not tried. With four terminals and a loss at the second, two are Done and two NotTried.
        lineLost = work.lineLost;
        if (!work.tried) {
            // The port did not open: no terminal on it was reached, this one included.
            line.openFailure = work.outcome.message;
            lineLost = true;
            finish(slot, Slot::State::NotTried);
            continue;
        }
        // Added here because workOnTerminal() is not given the roster row. The port comes from the
        // line and the name from the terminal's own row.
        work.outcome.port = line.port.displayName();
        work.outcome.name = m_slots[slot].row->name;
        finish(slot, Slot::State::Done, work.outcome);
    }
}

// Prints the terminals that are done, in roster order, up to the first one still running.
void FleetRun::printReady()
{
    std::unique_lock lock(m_mutex);
    while (m_nextToPrint < m_slots.size()) {
        // The wait gives up the lock while it sleeps, which lets the threads call finish(). The
        // condition is tested before sleeping too, so a slot finished earlier is not missed.
        m_slotDone.wait(lock,
                        [this] { return m_slots[m_nextToPrint].state != Slot::State::Pending; });
        // Takes all that is ready in one go. If slot 1 finishes before slot 0, nothing is printed
        // until slot 0 is done; then both are, and the wait moves on to slot 2.
        while (m_nextToPrint < m_slots.size() &&
               m_slots[m_nextToPrint].state != Slot::State::Pending) {
            const Slot &slot = m_slots[m_nextToPrint++];
            // The lock is still held, because the outcome may go to m_err, which the line threads
            // also write to. Terminals that were not tried get no line here and appear only in the
            // summaries.
            if (slot.state == Slot::State::Done)
                printOutcome(m_out, m_err, slot.outcome, m_request.json);
        }
    }
}

// One line's terminals by how they fared, as machine numbers.
struct LineTally
{
    QStringList answered;
    QStringList notAnswered;
    QStringList notTried;
};

QJsonArray machineNumbers(const QStringList &numbers)
{
    QJsonArray array;
    // The texts were made from quint8 values in printSummaries(), so the conversion back cannot
    // fail.
    for (const QString &number : numbers)
        array.append(number.toInt());
    return array;
}

void printLineSummary(QTextStream &out, const QString &port, const LineTally &tally, bool json)
{
    if (json) {
        out << QJsonDocument(
                   QJsonObject{{QStringLiteral("port"), port},
                               {QStringLiteral("answered"), machineNumbers(tally.answered)},
                               {QStringLiteral("notAnswered"), machineNumbers(tally.notAnswered)},
                               {QStringLiteral("notTried"), machineNumbers(tally.notTried)}})
                   .toJson(QJsonDocument::Compact)
            << Qt::endl;
        return;
    }
    out << port << ": " << tallyText(tally.answered, tally.notAnswered, tally.notTried) << Qt::endl;
}

// Gives counts where the line summaries list numbers, since the same machine number can occur on
// several lines and would be ambiguous here.
void printOverallSummary(QTextStream &out, qsizetype lines, const LineTally &all, bool json)
{
    if (json) {
        out << QJsonDocument(
                   QJsonObject{{QStringLiteral("lines"), int(lines)},
                               {QStringLiteral("answered"), int(all.answered.size())},
                               {QStringLiteral("notAnswered"), int(all.notAnswered.size())},
                               {QStringLiteral("notTried"), int(all.notTried.size())}})
                   .toJson(QJsonDocument::Compact)
            << Qt::endl;
        return;
    }
    out << (lines == 1 ? VardeckCli::tr("in all (1 line): %1 answered, %2 not answered")
                             .arg(all.answered.size())
                             .arg(all.notAnswered.size())
                       : VardeckCli::tr("in all (%1 lines): %2 answered, %3 not answered")
                             .arg(lines)
                             .arg(all.answered.size())
                             .arg(all.notAnswered.size()));
    if (!all.notTried.isEmpty())
        out << VardeckCli::tr(", %1 not tried").arg(all.notTried.size());
    out << Qt::endl;
}

// Call only after all threads have been joined: it reads the slots and openFailure without the
// lock.
void FleetRun::printSummaries()
{
    LineTally all;
    for (const Line &line : m_lines) {
        LineTally tally;
        for (const size_t index : line.terminals) {
            const Slot &slot = m_slots[index];
            // NotTried is tested first, because such a slot holds a default outcome that says
            // nothing about the terminal.
            QStringList &list = slot.state == Slot::State::NotTried ? tally.notTried
                                : slot.outcome.answered             ? tally.answered
                                                                    : tally.notAnswered;
            list << QString::number(slot.machine);
        }
        const QString port = line.port.displayName();
        // A port that did not open has its own reason. Otherwise untried terminals mean a lost
        // line, unless a signal came: then they may be due to the signal, which is reported once
        // for all lines below.
        if (line.openFailure)
            m_err << "vardeck-cli: " << port << ": " << line.openFailure->fullText() << Qt::endl
                  << "vardeck-cli: " << port << ": " << portNotOpenedText(tally.notTried.size())
                  << Qt::endl;
        else if (!tally.notTried.isEmpty() && interruptingSignal() == 0)
            m_err << "vardeck-cli: " << port << ": " << lineFailedText(tally.notTried.size())
                  << Qt::endl;
        printLineSummary(m_out, port, tally, m_request.json);
        all.answered += tally.answered;
        all.notAnswered += tally.notAnswered;
        all.notTried += tally.notTried;
    }
    if (const int signal = interruptingSignal(); signal != 0)
        m_err << "vardeck-cli: " << interruptedText(signal, all.notTried.size()) << Qt::endl;
    printOverallSummary(m_out, qsizetype(m_lines.size()), all, m_request.json);
}

int FleetRun::run()
{
    QString unreadable;
    // Checked before the threads start, so an unreadable file is reported once and not by each
    // line.
    if (m_request.action == BusRequest::Action::Logo && !logoFileReadable(m_request, &unreadable)) {
        m_err << "vardeck-cli: " << unreadable << Qt::endl;
        return ExitSomeFailed;
    }
    std::vector<std::unique_ptr<QThread>> threads;
    for (Line &line : m_lines) {
        // The reference stays valid because m_lines keeps its size from here on.
        threads.emplace_back(QThread::create([this, &line] { workLine(line); }));
        threads.back()->start();
    }
    // Runs while the threads work, so outcomes appear as soon as roster order allows.
    printReady();
    // Still needed after the last slot is settled: a thread may yet be closing its link, and a
    // QThread must not be destroyed while it runs.
    for (const std::unique_ptr<QThread> &thread : threads)
        thread->wait();
    printSummaries();
    if (const int signal = interruptingSignal(); signal != 0)
        return interruptedExitStatus(signal);
    // A terminal that was not tried counts as a failure here, just like one that did not answer.
    const bool allAnswered = std::all_of(m_slots.begin(), m_slots.end(), [](const Slot &slot) {
        return slot.state == Slot::State::Done && slot.outcome.answered;
    });
    return allAnswered ? ExitAllAnswered : ExitSomeFailed;
}

} // namespace

int runFleet(const BusRequest &request, QTextStream &out, QTextStream &err)
{
    return FleetRun(request, out, err).run();
}
