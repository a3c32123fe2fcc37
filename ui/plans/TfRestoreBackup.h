#pragma once
// "Restore from Backup": the dated copies of the database, each with what it
// holds, to choose the one to go back to.

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class TfRestoreBackup : public QDialog {
    Q_OBJECT
public:
    // Lists the copies in `folder`, newest first, the newest chosen.
    explicit TfRestoreBackup(const QString &folder, QWidget *parent = nullptr);

    // The copy chosen; empty when none can be.
    QString ChosenPath() const;

    QTableWidget *Backups() const { return m_table; }
    QPushButton *RestoreButton() const { return m_restore; }

private:
    void chosenChanged();

    QLabel *m_intro = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_restore = nullptr;
};
