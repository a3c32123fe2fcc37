#pragma once
// The main window's content, scrolled on a screen too small for it.

#include <QScrollArea>

// On a screen smaller than the window's least size the content scrolls
// rather than being squeezed over itself.
class TContentScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The least size stays the content's, so a screen that has room shows it
    // all without scroll bars.
    QSize minimumSizeHint() const override
    {
        return widget() ? widget()->minimumSizeHint() : QScrollArea::minimumSizeHint();
    }
};
