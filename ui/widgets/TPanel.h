#pragma once
// What every panel of the main window shares: the plan session and its
// database, the host window it reports to and its log lines. A panel is the
// widget the window places in its layout; its controls are its children and
// go with it.

#include <QString>
#include <QWidget>

class TdmSQLite;
class TMainHost;
class TPlanSession;

class TPanel : public QWidget {
    Q_OBJECT
public:
    ~TPanel() override;

    void setHost(TMainHost *host) { m_host = host; }

protected:
    // `objectName` names the panel where the window places it ("lytPlan");
    // `logName` starts the panel's lines in the window's log: "fPlan --> ...".
    TPanel(TPlanSession &session, TMainHost *host, const char *objectName, const char *logName, QWidget *parent);

    void AddLogLine(const QString &line);

    TPlanSession &m_session;
    TdmSQLite &m_db;
    TMainHost *m_host;

private:
    QString m_logName;
};
