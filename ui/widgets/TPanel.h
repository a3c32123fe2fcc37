#pragma once
// What every panel of the main window shares: the plan session and its database, the host window
// it reports to, its log lines, and the one content widget the window places
// in its layout. The content has one owner at a time: the panel until a
// window takes it into its widget tree, then that tree.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class TdmSQLite;
class TMainHost;
class TPlanSession;

class TPanel : public QObject {
    Q_OBJECT
public:
    ~TPanel() override;

    void setHost(TMainHost *host) { m_host = host; }

protected:
    // `logName` starts the panel's lines in the window's log: "fPlan --> ...".
    TPanel(TPlanSession &session, TMainHost *host, const char *objectName, const char *logName, QObject *parent);

    // The panel's content widget, created once by the panel's constructor.
    QWidget *CreateContent(const char *objectName);
    void AddLogLine(const QString &line);

    TPlanSession &m_session;
    TdmSQLite &m_db;
    TMainHost *m_host;

private:
    QPointer<QWidget> m_content;
    QString m_logName;
};
