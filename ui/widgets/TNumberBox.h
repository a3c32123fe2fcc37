#pragma once
// A box for an amount in the one form the program types and shows numbers
// ("3,415.00"). It takes any text: what cannot be read is refused with a
// message when the box is used, never dropped keystroke by keystroke.

#include <QLineEdit>

class TNumberBox : public QLineEdit {
    Q_OBJECT
public:
    TNumberBox(int decimals, bool grouped, QWidget *parent = nullptr);

    // Shows v; value() gives v back exactly while the text is unchanged, so a
    // stored 1234.565 shown as 1,234.57 is not rounded by being looked at.
    void setValue(double v);
    // The exact value while untouched, else the typed text read in the one
    // form (blank is 0; text that is not a number reads as 0).
    double value() const;
    bool untouched() const { return text() == m_shown; }

private:
    int m_decimals;
    bool m_grouped;
    double m_exact = 0;
    QString m_shown;
};
