/*
 * Keeps a label's text within its width. show() stores the brief, its subject and the whole text,
 * and refit() builds the visible line from those stored parts, not from the line already
 * shortened. The event filter calls refit() again on a resize or font change, so a label that
 * grows shows more of the subject.
 */
#include "fittedlabel.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>

namespace attendance {

namespace {

const QString SubjectMark = QStringLiteral("%1");

} // namespace

QString toolTipOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString escaped = text.toHtmlEscaped();
    // Newlines are replaced after the escaping; done before it, the inserted tags would be escaped
    // too and show up as text.
    escaped.replace(u'\n', QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>") + escaped + QStringLiteral("</p>");
}

FittedLabel::FittedLabel(QLabel *label)
    : QObject(label)
    , label(label)
    , copyWhole(new QAction(QStringLiteral("复制完整信息"), label))
    , brief(label->text()) // the caption the form gives, kept until the first show()
{
    // A path or device name is shown as it is, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setContextMenuPolicy(Qt::ActionsContextMenu);
    label->addAction(copyWhole);
    copyWhole->setEnabled(false);
    connect(copyWhole, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(whole); });
    label->installEventFilter(this);
}

void FittedLabel::show(const QString &newBrief, const QString &newSubject, const QString &wholeText)
{
    brief = newBrief;
    subject = newSubject;
    whole = wholeText;
    label->setToolTip(toolTipOf(whole));
    copyWhole->setEnabled(!whole.isEmpty());
    refit();
}

QString FittedLabel::fitted(const QString &brief, const QString &subject,
                            const QFontMetrics &metrics, int width)
{
    QString line = brief;
    if (brief.contains(SubjectMark)) {
        // Measured with an empty subject, the brief tells what room is left: at width 200 and a
        // brief of 80, the subject gets 120. A brief of 230 leaves 0, and the check below then
        // cuts the whole line at its end.
        const int rest = metrics.horizontalAdvance(brief.arg(QString()));
        line = brief.arg(metrics.elidedText(subject, Qt::ElideMiddle, qMax(0, width - rest)));
    }
    if (metrics.horizontalAdvance(line) > width)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return line;
}

bool FittedLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == label &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        refit();
    return QObject::eventFilter(watched, event);
}

void FittedLabel::refit()
{
    label->setText(fitted(brief, subject, label->fontMetrics(), availableWidth()));
}

// The width QLabel lays its text out in: inside the frame, less margin and indent.
int FittedLabel::availableWidth() const
{
    int indent = label->indent();
    // A negative indent is QLabel's automatic one: half the width of an x when there is a frame (9
    // pixels give 4), otherwise none.
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    return label->contentsRect().width() - 2 * label->margin() - indent;
}

} // namespace attendance
