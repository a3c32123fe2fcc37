/*
 * Shows an amount in the program's number form while keeping the exact value that was set, so
 * reading back text nobody changed returns that value rather than the rounded figure on screen.
 */
#include "ui/widgets/TNumberBox.h"

#include "base/NumberText.h"

TNumberBox::TNumberBox(int decimals, bool grouped, QWidget *parent)
    : QLineEdit(parent), m_decimals(decimals), m_grouped(grouped)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

void TNumberBox::setValue(double v)
{
    m_exact = v;
    m_shown = FormatTypedNumber(v, m_decimals, m_grouped);
    setText(m_shown);
}

double TNumberBox::value() const
{
    if (untouched())
        return m_exact;
    const std::optional<TypedNumber> n = ParseTypedNumber(text());
    return n ? n->value : 0;
}
