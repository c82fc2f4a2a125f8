#pragma once

#include <QString>

namespace vardeck {

// One outcome for the status line. `brief` is what the line shows: the cause first, in words a
// user acts on, short enough for the line. It may hold "%1" once, standing for `subject`: a path
// or port name, which the window shortens in the middle when the line is too narrow for all of
// it. `detail` is the whole message, with what is known and how to put it right, one item a
// line; it goes to the line's tooltip and to its copy action, and stays empty when the brief with
// its full subject says everything.
struct StatusMessage
{
    QString brief;
    QString subject;
    QString detail;

    StatusMessage() = default;
    // A text that needs no more than one short line, such as "设置成功！".
    StatusMessage(const QString &text) // NOLINT(google-explicit-constructor): a text is a message
        : brief(text)
    {}
    StatusMessage(QString brief, QString subject, QString detail)
        : brief(std::move(brief))
        , subject(std::move(subject))
        , detail(std::move(detail))
    {}

    // The brief with the whole subject in its place.
    [[nodiscard]] QString line() const;
    // The detail, or the line when there is no detail.
    [[nodiscard]] QString fullText() const { return detail.isEmpty() ? line() : detail; }
    [[nodiscard]] bool isEmpty() const { return brief.isEmpty(); }

    friend bool operator==(const StatusMessage &, const StatusMessage &) = default;
};

} // namespace vardeck
