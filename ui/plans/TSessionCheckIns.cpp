/*
 * Passes each Record Balances question to the open plan's session, with today from the clock for
 * refusals and for the check-in; a database failure while recording shows an error box naming the
 * database file and is answered with a refused result.
 */
#include "ui/plans/TSessionCheckIns.h"

#include "base/Clock.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "ui/widgets/MsgDialogs.h"

std::vector<TExpectedDebt> TSessionCheckIns::ExpectedFor(const QDate &month)
{
    return m_session.ExpectedBalances(month);
}

QString TSessionCheckIns::MonthRefusal(const QDate &month)
{
    return m_session.CheckInMonthRefusal(month, Clock::Today());
}

EditResult TSessionCheckIns::Record(const QDate &month, const Balances &balances, const Balances &held)
{
    try {
        return m_session.RecordBalances(month, balances, Clock::Today(), held);
    } catch (const std::exception &e) {
        KxMsgDialog(TdmSQLite::FailedChangeMessage(QStringLiteral("record the balances"), e,
                                                   m_session.Store().conSQLite().path()),
                    mkError);
        // Refused with no reason text, so nothing is recorded.
        EditResult r;
        r.accepted = false;
        return r;
    }
}
