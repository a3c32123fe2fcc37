#include "ui/widgets/TPanel.h"

#include "ui/widgets/TMainHost.h"

#include "base/DisplayLocale.h"
#include "store/TPlanSession.h"

TPanel::TPanel(TPlanSession &session, TMainHost *host, const char *objectName, const char *logName, QWidget *parent)
    : QWidget(parent), m_session(session), m_db(session.Store()), m_host(host), m_logName(QLatin1String(logName))
{
    setObjectName(QLatin1String(objectName));
    // Number and date boxes inherit it, whatever the system's language.
    setLocale(DisplayLocale());
}

TPanel::~TPanel()
{
    // Qt deletes the controls after this, when the panel's own members are
    // gone: nothing they send on the way may reach the panel's handlers.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void TPanel::AddLogLine(const QString &line)
{
    if (m_host)
        m_host->Log(m_logName + QStringLiteral(" --> ") + line, false);
}
