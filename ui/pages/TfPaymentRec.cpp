/*
 * Builds the developer page around the payoff engine it owns. Two buttons run the minimum-payment
 * and accelerated refreshes through the engine, and the page is the engine's log, adding each line
 * to a read-only text box. SetLogging decides whether the engine gets this page or no log at all.
 * The Date Finder search is passed straight to the engine.
 */
#include "ui/pages/TfPaymentRec.h"

#include "ui/widgets/SlotGuard.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// The engine is built on the session store's SQLite connection, and the page keeps a reference to
// the session, so the session must outlive the page.
TfPaymentRec::TfPaymentRec(TPlanSession &session, QWidget *parent)
    : QWidget(parent), m_session(session), m_rec(session.Store().conSQLite())
{
    lytPaymentRec = this;
    setObjectName(QStringLiteral("lytPaymentRec"));
    auto *v = new QVBoxLayout(lytPaymentRec);
    auto *buttons = new QHBoxLayout;
    btnMinimumPayments = new QPushButton(QStringLiteral("Minimum Payments"), lytPaymentRec);
    btnMinimumPayments->setObjectName(QStringLiteral("btnMinimumPayments"));
    btnKorvoPayments = new QPushButton(QStringLiteral("Accelerated Payments"), lytPaymentRec);
    btnKorvoPayments->setObjectName(QStringLiteral("btnKorvoPayments"));
    buttons->addWidget(btnMinimumPayments);
    buttons->addWidget(btnKorvoPayments);
    buttons->addStretch();
    v->addLayout(buttons);
    memLog = new QPlainTextEdit(lytPaymentRec);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->setAccessibleName(QStringLiteral("Payment records"));
    // A refresh with logging on writes thousands of lines; keep the page light.
    memLog->setMaximumBlockCount(20000);
    v->addWidget(memLog);
    connect(btnMinimumPayments, &QPushButton::clicked, this, GuardedSlot(this, &TfPaymentRec::btnMinimumPaymentsClick));
    connect(btnKorvoPayments, &QPushButton::clicked, this, GuardedSlot(this, &TfPaymentRec::btnKorvoPaymentsClick));
}

TfPaymentRec::~TfPaymentRec()
{
    // The log is detached before the engine member is destroyed after this body, so the engine
    // never holds a pointer to a page being torn down.
    m_rec.SetLog(nullptr);
}

void TfPaymentRec::SetLogging(bool on)
{
    m_logging = on;
    // The page itself is the TEngineLog the engine writes to; a null log turns the engine's
    // logging off.
    m_rec.SetLog(on ? this : nullptr);
}

void TfPaymentRec::btnMinimumPaymentsClick()
{
    // The minimum-payment refresh starts a fresh log.
    memLog->clear();
    m_rec.btnMinimumPaymentsClick(m_session.MinPmtAllowed());
}

void TfPaymentRec::btnKorvoPaymentsClick()
{
    m_rec.btnKorvoPaymentsClick();
}

TDateFinderResult TfPaymentRec::btnDateFinderClick(int months)
{
    // The engine's result is returned unchanged; the page shows nothing itself.
    return m_rec.DateFinderSearch(months);
}

void TfPaymentRec::AddLogLine(const QString &line)
{
    memLog->appendPlainText(line);
}
