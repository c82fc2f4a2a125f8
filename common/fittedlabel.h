#pragma once

#include <QObject>
#include <QString>

class QAction;
class QFontMetrics;
class QLabel;

namespace attendance {

// A tooltip that shows `text` as it is: tooltips take markup, so it goes in escaped, and its
// lines are kept whole (a tooltip would otherwise wrap a path at every slash).
[[nodiscard]] QString toolTipOf(const QString &text);

// A one-line label of fixed size that always fits what it shows. A line is given as a brief that
// may hold "%1" once for a subject (a path, a port name); when the line is too wide at the
// label's font the subject is shortened in the middle, and only a brief too long by itself is cut
// at its end. The whole text goes to the tooltip and to the label's "复制完整信息" action, and the
// shown line can be selected with the mouse or keyboard.
class FittedLabel : public QObject
{
    Q_OBJECT

public:
    explicit FittedLabel(QLabel *label);

    void show(const QString &brief, const QString &subject, const QString &wholeText);
    QString wholeText() const { return whole; }

    // The line `brief` with `subject` that fits `width` pixels at `metrics`.
    [[nodiscard]] static QString fitted(const QString &brief, const QString &subject,
                                        const QFontMetrics &metrics, int width);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refit();
    int availableWidth() const;

    QLabel *label;
    QAction *copyWhole;
    QString brief;
    QString subject;
    QString whole;
};

} // namespace attendance
