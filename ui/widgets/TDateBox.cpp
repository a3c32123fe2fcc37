#include "ui/widgets/TDateBox.h"

#include <QKeyEvent>

TDateBox::TDateBox(QWidget *parent)
    : QDateEdit(parent)
{
}

bool TDateBox::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The date edit's own focusNextPrevChild moves to its next part
            // first; the widget's moves on through the window.
            const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            QAbstractSpinBox::focusNextPrevChild(next);
            return true;
        }
    }
    return QDateEdit::event(event);
}
