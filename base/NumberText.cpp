/*
 * Parses typed amounts in the fixed comma-grouped, point-decimal form, and formats values back
 * into that form with a US English locale.
 */
#include "base/NumberText.h"

#include <QLocale>
#include <QRegularExpression>

#include <limits>

std::optional<TypedNumber> ParseTypedNumber(const QString &text)
{
    // Group 1 is the whole part, either plain digits or one to three digits followed by ",ddd"
    // groups; group 2 is the fraction. E.g. "3,415.00" gives "3,415" and "00"; "34,15" does not
    // match.
    static const QRegularExpression form(QStringLiteral(R"(^([0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)?(?:\.([0-9]*))?$)"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = form.match(t);
    // A lone "." matches with both groups empty and is refused; ".5" and "5." are accepted.
    if (t.isEmpty() || !m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return std::nullopt;
    QString digits = m.captured(1);
    digits.remove(u',');
    const QString fraction = m.captured(2);
    bool ok = false;
    // Plain C-locale digits: the text means the same on every machine.
    const double v = QString(digits.isEmpty() ? QStringLiteral("0") : digits)
                         .append(fraction.isEmpty() ? QString() : QStringLiteral(".") + fraction)
                         .toDouble(&ok);
    TypedNumber n;
    // Digits too many for a double still are a number: a too large one.
    n.value = ok ? v : std::numeric_limits<double>::infinity();
    QString significant = fraction;
    while (significant.endsWith(u'0'))
        significant.chop(1);
    // E.g. "2.500" counts 1 decimal and "3,415.00" counts 0.
    n.decimals = int(significant.size());
    return n;
}

QString FormatTypedNumber(double value, int decimals, bool grouped)
{
    QLocale c(QLocale::English, QLocale::UnitedStates);
    // Without grouping, e.g. 3415 with 2 decimals gives "3415.00" instead of "3,415.00".
    if (!grouped)
        c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(value, 'f', decimals);
}
