#include "ui/widgets/TPanel.h"

#include "ui/widgets/TMainHost.h"

#include "base/DisplayLocale.h"
#include "store/TPlanSession.h"

TPanel::TPanel(TPlanSession &session, TMainHost *host, const char *objectName, const char *logName, QObject *parent)
    : QObject(parent), m_session(session), m_db(session.Store()), m_host(host), m_logName(QLatin1String(logName))
{
    setObjectName(QLatin1String(objectName));
}

TPanel::~TPanel()
{
    // Placed in a window, the content belongs to the window's widgets.
    if (m_content && !m_content->parent())
        delete m_content;
}

QWidget *TPanel::CreateContent(const char *objectName)
{
    Q_ASSERT(!m_content);
    m_content = new QWidget;
    m_content->setObjectName(QLatin1String(objectName));
    // Number and date boxes inherit it, whatever the system's language.
    m_content->setLocale(DisplayLocale());
    return m_content;
}

void TPanel::AddLogLine(const QString &line)
{
    if (m_host)
        m_host->Log(m_logName + QStringLiteral(" --> ") + line, false);
}
