/*
 * Builds the fixed US English display locale with grouping kept, and writes dates through it.
 */
#include "base/DisplayLocale.h"

QLocale DisplayLocale()
{
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

QString DisplayDate(const QDate &date)
{
    return DisplayLocale().toString(date, QStringLiteral("MM/dd/yyyy"));
}
