/*
 * Keeps the whole line in m_line and shows an elided copy that fits the label's current width,
 * redone for each new line and each resize.
 */
#include "ui/widgets/TStatusLine.h"

#include <QLayout>

bool TStatusLine::SetLine(const QString &line)
{
    if (line == m_line)
        return false;
    m_line = line;
    setAccessibleName(line);
    // Laid out at once, so what it shows follows the change now.
    updateGeometry();
    // Activating the bar's layout resizes the label now, so Elide measures the new width instead
    // of the old one.
    if (QWidget *bar = parentWidget(); bar && bar->layout())
        bar->layout()->activate();
    Elide();
    return true;
}

QSize TStatusLine::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_line) + 2 * margin() + 4, QLabel::sizeHint().height());
}

QSize TStatusLine::minimumSizeHint() const
{
    // Lets the label shrink to about two letters and an ellipsis, unless the whole line is
    // narrower than that.
    return QSize(qMin(sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("Wm\u2026"))),
                 QLabel::minimumSizeHint().height());
}

void TStatusLine::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    Elide();
}

void TStatusLine::Elide()
{
    // The tooltip is set only when text was cut off, so a line that fits shows no tooltip.
    const QString shown = fontMetrics().elidedText(m_line, Qt::ElideRight, contentsRect().width() - 2 * margin());
    setText(shown);
    setToolTip(shown == m_line ? QString() : m_line);
}
