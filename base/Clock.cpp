/*
 * Returns Override's date when a test has set one, otherwise the system's local date.
 */
#include "base/Clock.h"

QDate Clock::Today()
{
    return Override ? Override() : QDate::currentDate();
}
