#pragma once
// A box for a month and its year ("June 2027"). Up, Down and the wheel step
// one month whichever part the cursor is in, from December on to January of
// the next year; Page Up and Page Down step a year. It reads a month typed as
// 06/2027 (month/year) or as the month's name and year. The day of the date
// stays what it was set to, shortened in shorter months.

#include "ui/widgets/TDateBox.h"

class TMonthEdit : public TDateBox {
    Q_OBJECT
public:
    explicit TMonthEdit(QWidget *parent = nullptr);

    // The month in `text` in one of the forms the box reads (day 1), else an
    // invalid date.
    QDate ReadMonth(const QString &text) const;
    // Text typed that the box could not read and so put back its month for;
    // empty once a month is read or set. A form that stores what the box
    // holds refuses while this is not empty.
    QString UnreadText() const { return m_unread; }

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    QDateTime dateTimeFromText(const QString &text) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The date `months` on from the shown one, keeping the day set before.
    QDate Stepped(int months) const;
    QDate WithDay(const QDate &month) const;
    bool Shown() const;
    // The text shown when it is neither the month held nor one read.
    QString Unread() const;

    int m_day = 1;      // the day the person or the program set
    QDate m_dayFor;     // the date m_day was kept for
    QString m_unread;
};
