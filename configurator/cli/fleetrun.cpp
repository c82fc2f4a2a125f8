#include "fleetrun.h"

#include "terminaloutcome.h"
#include "terminalwork.h"

#include <roster.h>
#include <terminallink.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int ExitAllAnswered = 0;
constexpr int ExitSomeFailed = 1;

// One terminal of the roster, in roster order.
struct Slot
{
    enum class State { Pending, Done, NotTried };

    const vardeck::RosterRow *row = nullptr;
    quint8 machine = 0;
    State state = State::Pending;
    TerminalOutcome outcome;
};

// The terminals of one line, worked one after another.
struct Line
{
    vardeck::PortChoice port;
    std::vector<size_t> terminals; // indices into the slots, in roster order
};

class FleetRun
{
public:
    FleetRun(const BusRequest &request, QTextStream &out, QTextStream &err);
    int run();

private:
    void workLine(const Line &line);
    void finish(size_t slot, Slot::State state, const TerminalOutcome &outcome = {});
    void printReady();
    void printSummaries();

    const BusRequest &m_request;
    QTextStream &m_out;
    QTextStream &m_err;
    std::vector<Slot> m_slots;
    std::vector<Line> m_lines;

    std::mutex m_mutex; // guards the slots' state and outcome while the lines run
    std::condition_variable m_slotDone;
    size_t m_nextToPrint = 0;
};

FleetRun::FleetRun(const BusRequest &request, QTextStream &out, QTextStream &err)
    : m_request(request)
    , m_out(out)
    , m_err(err)
{
    for (const vardeck::RosterRow &row : request.roster) {
        const QString key = vardeck::lineKey(row.port);
        auto line = std::find_if(m_lines.begin(), m_lines.end(),
                                 [&key](const Line &l) { return vardeck::lineKey(l.port) == key; });
        if (line == m_lines.end())
            line = m_lines.insert(m_lines.end(), Line{row.port, {}});
        for (const quint8 machine : row.machines) {
            line->terminals.push_back(m_slots.size());
            m_slots.push_back(Slot{&row, machine, Slot::State::Pending, {}});
        }
    }
}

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
void FleetRun::workLine(const Line &line)
{
    vardeck::TerminalLink link;
    bool lineLost = false;
    for (const size_t slot : line.terminals) {
        if (lineLost) {
            finish(slot, Slot::State::NotTried);
            continue;
        }
        TerminalWork work = workOnTerminal(link, m_request, line.port, m_slots[slot].machine, {});
        work.outcome.port = line.port.displayName();
        work.outcome.name = m_slots[slot].row->name;
        lineLost = work.lineLost;
        finish(slot, Slot::State::Done, work.outcome);
    }
}

// Prints the terminals that are done, in roster order, up to the first one still running.
void FleetRun::printReady()
{
    std::unique_lock lock(m_mutex);
    while (m_nextToPrint < m_slots.size()) {
        m_slotDone.wait(lock,
                        [this] { return m_slots[m_nextToPrint].state != Slot::State::Pending; });
        while (m_nextToPrint < m_slots.size() &&
               m_slots[m_nextToPrint].state != Slot::State::Pending) {
            const Slot &slot = m_slots[m_nextToPrint++];
            if (slot.state == Slot::State::Done)
                printOutcome(m_out, m_err, slot.outcome, m_request.json);
        }
    }
}

void FleetRun::printSummaries()
{
    int answered = 0;
    int notAnswered = 0;
    int notTried = 0;
    for (const Line &line : m_lines) {
        QStringList lists[3]; // answered, not answered, not tried
        for (const size_t index : line.terminals) {
            const Slot &slot = m_slots[index];
            const int list = slot.state == Slot::State::NotTried ? 2
                             : slot.outcome.answered             ? 0
                                                                 : 1;
            lists[list] << QString::number(slot.machine);
        }
        answered += int(lists[0].size());
        notAnswered += int(lists[1].size());
        notTried += int(lists[2].size());
        const QString port = line.port.displayName();
        if (!lists[2].isEmpty())
            m_err << "vardeck-cli: " << port << ": the line failed; the remaining "
                  << lists[2].size() << " machine number(s) were not tried" << Qt::endl;
        if (m_request.json) {
            const auto numbers = [](const QStringList &list) {
                QJsonArray array;
                for (const QString &number : list)
                    array.append(number.toInt());
                return array;
            };
            m_out << QJsonDocument(QJsonObject{{QStringLiteral("port"), port},
                                               {QStringLiteral("answered"), numbers(lists[0])},
                                               {QStringLiteral("notAnswered"), numbers(lists[1])},
                                               {QStringLiteral("notTried"), numbers(lists[2])}})
                         .toJson(QJsonDocument::Compact)
                  << Qt::endl;
            continue;
        }
        m_out << port << ": " << lists[0].size() << " answered, " << lists[1].size()
              << " not answered";
        if (!lists[1].isEmpty())
            m_out << ": " << lists[1].join(u',');
        if (!lists[2].isEmpty())
            m_out << "; " << lists[2].size() << " not tried: " << lists[2].join(u',');
        m_out << Qt::endl;
    }
    if (m_request.json) {
        m_out << QJsonDocument(QJsonObject{{QStringLiteral("lines"), int(m_lines.size())},
                                           {QStringLiteral("answered"), answered},
                                           {QStringLiteral("notAnswered"), notAnswered},
                                           {QStringLiteral("notTried"), notTried}})
                     .toJson(QJsonDocument::Compact)
              << Qt::endl;
        return;
    }
    m_out << "in all (" << m_lines.size() << (m_lines.size() == 1 ? " line" : " lines")
          << "): " << answered << " answered, " << notAnswered << " not answered";
    if (notTried > 0)
        m_out << ", " << notTried << " not tried";
    m_out << Qt::endl;
}

int FleetRun::run()
{
    QString unreadable;
    if (m_request.action == BusRequest::Action::Logo && !logoFileReadable(m_request, &unreadable)) {
        m_err << "vardeck-cli: " << unreadable << Qt::endl;
        return ExitSomeFailed;
    }
    std::vector<std::unique_ptr<QThread>> threads;
    for (const Line &line : m_lines) {
        threads.emplace_back(QThread::create([this, &line] { workLine(line); }));
        threads.back()->start();
    }
    printReady();
    for (const std::unique_ptr<QThread> &thread : threads)
        thread->wait();
    printSummaries();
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
