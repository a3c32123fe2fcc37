#pragma once
// One running instance per data folder, however its path is spelled. An
// advisory lock on a file inside the folder marks the running instance (the
// kernel drops it when the process dies, so a killed instance never blocks,
// and every path, mount or user that reaches the folder meets the same lock);
// a local socket named after the folder's canonical path lets a second start
// ask the first to come to the front.

#include <QObject>
#include <QPointer>
#include <QString>


class QLocalServer;
class QLocalSocket;
class QWidget;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // The key should already be unique per user; the data folder is mixed in
    // so that runs on different data folders never see each other.
    TSingleInstance(const QString &mutexName, const QString &dataFolder, QObject *parent = nullptr);
    // The file whose lock marks the running instance.
    static QString LockFileName() { return QStringLiteral(".Orvessa.lock"); }
    ~TSingleInstance() override;

    // True when this process is the only instance. Otherwise asks the running
    // instance to show its main window (and to open `openPlan`, or to import
    // the plan file `importFile`, when given), beeps and returns false.
    bool CheckSingleInstance(const QString &openPlan = QString(), const QString &importFile = QString());
    // Starts answering later starts; call once the main window exists.
    void StartListening(QWidget *mainWindow);
    void ReleaseSingleInstance();

    QString serverName() const { return m_serverName; }

signals:
    void activationRequested();
    // A later start was given this plan file (an absolute path).
    void importRequested(const QString &path);
    // A later start asked for this saved plan (an id or a name).
    void openRequested(const QString &plan);

private:
    void activate();
    void readRequests(QLocalSocket *s);

    void nameAfterFolder();

    QString m_mutexName;
    QString m_dataFolder;
    QString m_serverName;
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
};
