/*
 * Lists the database backups found in a folder, one row each, with when and why each was made and
 * what it holds, and lets the person pick one to restore. Each copy is read through
 * TBackups::Contents; a copy that cannot be read stays listed, greyed out with its problem, and
 * cannot be chosen. Selection drives the Restore button through chosenChanged, and after accept
 * the caller gets the chosen file from ChosenPath.
 */
#include "ui/plans/TfRestoreBackup.h"

#include "base/DisplayLocale.h"
#include "store/TBackups.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { Made, Why, Plans, Newest, Columns };

QTableWidgetItem *cell(const QString &text, bool usable, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    // An unusable copy keeps its row but loses ItemIsEnabled, which is what ChosenPath and the
    // initial selection test for.
    item->setFlags(usable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsSelectable);
    return item;
}

} // namespace

TfRestoreBackup::TfRestoreBackup(const QString &folder, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fRestoreBackup"));
    setWindowTitle(QStringLiteral("Restore from Backup"));

    // Rows follow the order List() gives.
    const std::vector<TBackupInfo> copies = TBackups(folder).List();
    m_intro = new QLabel(this);
    m_intro->setObjectName(QStringLiteral("lblIntro"));
    m_intro->setWordWrap(true);
    m_intro->setText(copies.empty()
        ? QStringLiteral("There are no backups yet in %1. Orvessa makes one at the first start of each day and "
                         "before a saved plan is deleted or a plan is started over.")
              .arg(QDir::toNativeSeparators(folder))
        : QStringLiteral("Choose the backup to go back to. Your plans as they are now are backed up first, so you "
                         "can come back to them the same way."));

    m_table = new QTableWidget(int(copies.size()), Columns, this);
    m_table->setObjectName(QStringLiteral("sgBackups"));
    m_table->setAccessibleName(QStringLiteral("Backups"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Made"), QStringLiteral("Why"), QStringLiteral("Saved plans"), QStringLiteral("Newest plan")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    for (int row = 0; row < int(copies.size()); ++row) {
        const TBackupInfo &b = copies[size_t(row)];
        // Every listed copy is read here, once, while the dialog is built.
        const TBackupContents c = TBackups::Contents(b.Path);
        const QString made = DisplayDate(b.Made.date()) + u' ' + b.Made.time().toString(QStringLiteral("hh:mm"));
        m_table->setItem(row, Made, cell(made, c.Readable));
        // The copy's path is stored on the Made cell of its row, and ChosenPath reads it back from
        // there.
        m_table->item(row, Made)->setData(Qt::UserRole, b.Path);
        m_table->setItem(row, Why, cell(TBackups::KindText(b.Kind), c.Readable));
        m_table->setItem(row, Plans, cell(c.Readable ? QString::number(c.SavedPlans) : QString(), c.Readable,
                                          Qt::AlignRight | Qt::AlignVCenter));
        m_table->setItem(row, Newest, cell(c.Readable ? c.NewestPlan : QStringLiteral("Cannot be used: ") + c.Problem,
                                           c.Readable));
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);

    m_restore = new QPushButton(QStringLiteral("Restore"), this);
    m_restore->setObjectName(QStringLiteral("btnRestore"));
    m_restore->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_restore, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &TfRestoreBackup::chosenChanged);
    // Double-click or Enter restores only while the button is enabled, so an unreadable copy is
    // never accepted this way.
    connect(m_table, &QTableWidget::itemActivated, this, [this] {
        if (m_restore->isEnabled())
            accept();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_restore);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    // Starts on the first usable row; when no row is usable, nothing is selected.
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->item(row, Made)->flags() & Qt::ItemIsEnabled) {
            m_table->setCurrentCell(row, Made);
            break;
        }
    // Called explicitly because with no usable row no selection signal fires, and the button would
    // otherwise stay enabled.
    chosenChanged();
    const int width = m_table->horizontalHeader()->length() + 2 * m_table->frameWidth() + 40;
    // Width is the columns plus the frames and 40, at least 560. Height allows 28 per row,
    // counting at least 3 rows: 2 rows give 244, 10 give 440, and 13 would give 524, held to 520.
    resize(qMax(width, 560), qMin(160 + 28 * qMax(3, m_table->rowCount()), 520));
    m_table->setFocus();
}

QString TfRestoreBackup::ChosenPath() const
{
    // The Made cell of the selected row carries the path; a selected unusable row yields no path.
    const QList<QTableWidgetItem *> chosen = m_table->selectedItems();
    for (QTableWidgetItem *item : chosen)
        if (item->column() == Made && (item->flags() & Qt::ItemIsEnabled))
            return item->data(Qt::UserRole).toString();
    return QString();
}

void TfRestoreBackup::chosenChanged()
{
    m_restore->setEnabled(!ChosenPath().isEmpty());
}
