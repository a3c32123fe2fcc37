#pragma once
// The one way the window writes numbers and dates, whatever the system's
// language: 3,415.00, 12/15/2027, December 2027. A plan's figures read the
// same on every machine and match the reports and the CLI.

#include <QDate>
#include <QLocale>
#include <QString>

// US English with the thousands separator shown.
QLocale DisplayLocale();

// "mm/dd/yyyy", e.g. 12/15/2027.
QString DisplayDate(const QDate &date);
