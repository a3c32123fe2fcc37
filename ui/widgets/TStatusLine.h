#pragma once
// A status line that gives way to a narrow window: its text is elided, the
// tooltip and the accessible name keep it whole.

#include <QLabel>

class TStatusLine : public QLabel {
public:
    using QLabel::QLabel;

    // A new line is sent to assistive technology as the label's new name
    // (Qt sends the name change); the same line again says nothing. True
    // when the line is new.
    bool SetLine(const QString &line);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Elide();

    QString m_line;
};
