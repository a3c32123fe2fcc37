/*
 * Reads a CSV file, lets the user pick which file column feeds each debt field, previews every row
 * as added or refused, and imports the added ones through the plan session. Run reads the file and
 * shows the dialog only when reading succeeded. Changing any column box calls Refresh, which
 * rebuilds the mapping, re-reads the rows into m_rows and resets the preview model over them. The
 * model keeps a pointer to m_rows, so every reassignment of that vector is followed by setRows.
 * btnImportClick hands the accepted debts to the session and closes the dialog only when the
 * session accepts them.
 */
#include "ui/editing/TfImportDebts.h"

#include "base/DisplayLocale.h"
#include "store/TPlanSession.h"
#include "ui/editing/TDebtsModel.h"
#include "ui/widgets/GridAccessibility.h"
#include "ui/widgets/GridHelpers.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/SlotGuard.h"
#include "ui/widgets/TAnnouncer.h"
#include "ui/widgets/TdmImages.h"
#include "ui/widgets/Theme.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Captions with their keys, in the debts list's words.
const char *const kCaptions[ImportFieldCount] = {"&Type:",    "C&reditor:",          "&APR:",       "&Balance:",
                                                  "&Payment:", "Promotion t&hrough:", "Pro&mo APR:", "&Deferred interest:"};

// Formats the count in the display locale, then the singular or plural phrase: plural(1, "row is",
// "rows are") gives "1 row is", and plural(3, …) gives "3 rows are".
QString plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(DisplayLocale().toString(n), QLatin1String(n == 1 ? one : many));
}

// The outcome of a row in words: what is added, or why not.
QString resultText(const ImportRow &r)
{
    // A row with a debt is added; a warning, if any, follows "Will be added. " in the same line.
    if (r.debt)
        return r.warning.isEmpty() ? QStringLiteral("Will be added") : QStringLiteral("Will be added. ") + r.warning;
    const ImportRefusal &f = r.refusal;
    // A refusal without a column is about the whole row. Otherwise the column and its simplified
    // cell come before the reason: column APR, cell " 12 %", reason R gives `Refused: APR "12 %":
    // R`.
    if (f.column.isEmpty())
        return QStringLiteral("Refused: ") + f.reason;
    return QStringLiteral("Refused: %1 \"%2\": %3").arg(f.column, f.cell.simplified(), f.reason);
}

} // namespace

// Each row as it will be stored, or as written with the reason it is refused.
class TImportPreviewModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    using Col = TfImportDebts::Column;

    // Stores a pointer to the caller's vector, not a copy. The reset brackets make views drop
    // their old indexes, so the caller must call this again whenever that vector is reassigned.
    void setRows(const std::vector<ImportRow> *rows, const ImportMapping &mapping, const QDate &startMonth)
    {
        beginResetModel();
        m_rows = rows;
        m_mapping = mapping;
        m_startMonth = startMonth;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: a valid parent has no children, and there are no rows until setRows has
        // given a vector.
        return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : TfImportDebts::ColumnCount;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Cells can be selected but have no editable flag, which suits the read-only preview.
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const titles[TfImportDebts::ColumnCount] = {
            "Row", "Result", "Type", "Creditor Name", "APR", "Balance", "Payment", "Promotion"};
        // Column titles serve both as display text and as accessible text. The vertical header is
        // hidden in the view, but its accessible text still names each row's spreadsheet number.
        if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            && section >= 0 && section < TfImportDebts::ColumnCount)
            return QString::fromLatin1(titles[section]);
        // Each row is read with its number in the spreadsheet.
        if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole && section >= 0 && section < rowCount())
            return QStringLiteral("Row %1").arg((*m_rows)[size_t(section)].row);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Row and Result are filled for every row. Refused rows show the file's own cells through
    // written, and added rows show the stored values formatted in the display locale.
    QString text(int row, int column) const
    {
        const ImportRow &r = (*m_rows)[size_t(row)];
        if (column == Col::colRow)
            return QString::number(r.row);
        if (column == Col::colResult)
            return resultText(r);
        if (!r.debt)
            return written(r, column);
        const DebtEntry &e = *r.debt;
        const QLocale l = DisplayLocale();
        switch (column) {
        case Col::colType: return e.type;
        case Col::colCreditor: return e.creditor;
        // As written: at most two decimals.
        case Col::colAPR: return l.toString(e.apr, 'f', QLocale::FloatingPointShortest);
        // Money always shows two decimals: 1234.5 shows as "1,234.50" in an English locale.
        case Col::colBalance: return l.toString(e.balance, 'f', 2);
        case Col::colPayment: return l.toString(e.payment, 'f', 2);
        // The promotion is worded relative to the plan's start month, as in the debts list.
        case Col::colPromotion: return TDebtsModel::PromotionText(e, m_startMonth);
        default: return {};
        }
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Also guards against rows beyond rowCount, which is zero before setRows.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const ImportRow &r = (*m_rows)[size_t(index.row())];
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
        // The tooltip repeats the text, so cells elided by Refresh's width cap can still be read
        // whole.
        case Qt::ToolTipRole: return text(index.row(), column);
        case Qt::TextAlignmentRole:
            // The row number and the APR-to-Payment range are right-aligned. The range test relies
            // on those three columns lying next to each other in the column order.
            return QVariant::fromValue(column == Col::colRow || (column >= Col::colAPR && column <= Col::colPayment)
                                           ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // The Result text of a refused row takes a colour chosen by whether the theme is dark.
            if (!r.debt && column == Col::colResult)
                return QColor(Theme::IsDark() ? QColor(0xFF, 0x8A, 0x80) : QColor(0xB0, 0x00, 0x20));
            return {};
        case Qt::FontRole:
            // Every cell of a refused row is italic, not just its Result.
            if (!r.debt) {
                QFont f;
                f.setItalic(true);
                return f;
            }
            return {};
        case Qt::DecorationRole:
            // The warning icon marks both refused rows and added rows that carry a warning.
            if (column == Col::colResult && (!r.debt || !r.warning.isEmpty()))
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            return {};
        default: return {};
        }
    }

private:
    // A refused row's cells as the file has them, under their fields.
    QString written(const ImportRow &r, int column) const
    {
        // Pairs preview columns with import fields. Row and Result have no pair, but text handles
        // them before calling here.
        static const std::pair<int, ImportField> fields[] = {
            {Col::colType, ImportField::Type}, {Col::colCreditor, ImportField::Creditor},
            {Col::colAPR, ImportField::Apr}, {Col::colBalance, ImportField::Balance},
            {Col::colPayment, ImportField::Payment}, {Col::colPromotion, ImportField::PromoEnd}};
        for (const auto &[c, field] : fields) {
            // A field left on its first box item maps to -1, so its column stays empty.
            const int at = m_mapping[std::size_t(field)];
            if (c == column && at >= 0)
                return r.cells.value(at).simplified();
        }
        return {};
    }

    const std::vector<ImportRow> *m_rows = nullptr;
    ImportMapping m_mapping{};
    QDate m_startMonth;
};

// One shared instance for the process, returned by reference so callers can replace the file
// prompt. The default prompt starts in the Documents folder and filters for CSV files.
TfImportDebts::Seams &TfImportDebts::DefaultSeams()
{
    static Seams seams{[](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Import Debts"),
                                            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                            QStringLiteral("CSV files (*.csv);;All files (*)"));
    }};
    return seams;
}

int TfImportDebts::Run(TPlanSession &session, const QString &csvPath, QWidget *parent)
{
    const QString name = QFileInfo(csvPath).fileName();
    CsvTable table = CsvReader::ReadFile(csvPath);
    // On a read error, the message names the file and the error. No dialog is shown, and zero
    // debts are reported.
    if (!table.error.isEmpty()) {
        KxMsgDialog(QStringLiteral("No debts were imported from %1.\r\n%2").arg(name, table.error), 1);
        return 0;
    }
    TfImportDebts dlg(session, std::move(table), name, parent);
    dlg.exec();
    // The count comes from the dialog after it closes; btnImportClick sets it only on a successful
    // import.
    return dlg.Added();
}

TfImportDebts::TfImportDebts(TPlanSession &session, CsvTable table, const QString &fileName, QWidget *parent)
    : QDialog(parent), m_session(session), m_table(std::move(table))
{
    setObjectName(QStringLiteral("fImportDebts"));
    setWindowTitle(QStringLiteral("Import Debts from %1").arg(fileName));

    // Each field's column, two fields a line, in the debts list's order.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // The guessed mapping gives each field's starting column; 381 selects the box item whose data
    // equals that index.
    const ImportMapping guess = DebtImport::GuessMapping(m_table.header);
    for (int f = 0; f < ImportFieldCount; ++f) {
        const auto field = ImportField(f);
        auto *label = new QLabel(QString::fromLatin1(kCaptions[f]), this);
        label->setObjectName(QStringLiteral("lblColumn%1").arg(f));
        auto *combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cbColumn%1").arg(f));
        combo->setAccessibleName(DebtImport::FieldName(field) + QStringLiteral(" column"));
        // As wide as a usual column name, whatever the file holds; a longer
        // one shows whole in the list.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(10);
        // The first item carries -1 for "no column", and its words say whether the field is
        // required.
        combo->addItem(DebtImport::IsRequired(field) ? QStringLiteral("(choose a column)") : QStringLiteral("(none)"), -1);
        for (int c = 0; c < int(m_table.header.size()); ++c) {
            // Each item's data is the column's index in the header. The tooltip repeats the name,
            // because the box is only about ten characters wide.
            combo->addItem(DebtImport::ColumnName(m_table.header, c), c);
            combo->setItemData(combo->count() - 1, DebtImport::ColumnName(m_table.header, c), Qt::ToolTipRole);
        }
        combo->setCurrentIndex(combo->findData(guess[std::size_t(f)]));
        label->setBuddy(combo);
        lblColumns[std::size_t(f)] = label;
        cbColumns[std::size_t(f)] = combo;
        // Two fields per line: field 5 goes to row 2, with its label in grid column 2 and its box
        // in column 3. Columns 1 and 3 hold the boxes and get the stretch.
        grid->addWidget(label, f / 2, (f % 2) * 2);
        grid->addWidget(combo, f / 2, (f % 2) * 2 + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setWordWrap(true);
    QFont bold = lblCount->font();
    bold.setBold(true);
    lblCount->setFont(bold);

    m_model = new TImportPreviewModel(this);
    sgPreview = new QTableView(this);
    sgPreview->setObjectName(QStringLiteral("sgPreview"));
    UseGridAccessibility(sgPreview);
    ShowCurrentCell(sgPreview);
    sgPreview->setModel(m_model);
    sgPreview->setAccessibleName(QStringLiteral("Debts in the file"));
    // Rows are only viewed and selected one at a time, and Tab leaves the table instead of moving
    // between cells.
    sgPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgPreview->setTabKeyNavigation(false);
    sgPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgPreview->setSelectionMode(QAbstractItemView::SingleSelection);
    sgPreview->setWordWrap(false);
    sgPreview->verticalHeader()->hide();
    // Every row one line high, so ten thousand rows are laid out without
    // measuring them.
    sgPreview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows as high as their text: a small screen shows more of them.
    sgPreview->verticalHeader()->setDefaultSectionSize(sgPreview->fontMetrics().height() + 6);
    sgPreview->horizontalHeader()->setSectionsMovable(false);
    sgPreview->horizontalHeader()->setHighlightSections(false);
    sgPreview->horizontalHeader()->setStretchLastSection(false);
    sgPreview->horizontalHeader()->setMinimumSectionSize(16);

    lblDetail = new QLabel(this);
    lblDetail->setObjectName(QStringLiteral("lblDetail"));
    lblDetail->setWordWrap(true);
    lblDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnImport = new QPushButton(QStringLiteral("&Import"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Icons are set only when the shared image module exists.
    if (TdmImages::Exists()) {
        btnImport->setIcon(TdmImages::Instance().SVGIconImageList1.icon(TdmImages::SvgOk));
        btnCancel->setIcon(TdmImages::Instance().SVGIconImageList1.icon(TdmImages::SvgCancel));
    }
    announcer = new TAnnouncer(this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->setSpacing(6);
    layout->addLayout(grid);
    layout->addWidget(lblCount);
    layout->addWidget(sgPreview, 1);
    layout->addWidget(lblDetail);
    layout->addLayout(buttons);

    // Tab runs through the columns, the table, then the buttons.
    QList<QWidget *> chain(cbColumns.begin(), cbColumns.end());
    chain << sgPreview << btnImport << btnCancel;
    // Links each widget to the next, so Tab follows the list's order.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // These connections are made after the boxes got their guessed items, so construction does not
    // refresh once per box; 466 refreshes once instead. A later change rebuilds the preview and
    // speaks the new count line.
    for (QComboBox *combo : cbColumns)
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            Refresh();
            announcer->Say(m_count);
        });
    connect(btnImport, &QPushButton::clicked, this, GuardedSlot(this, &TfImportDebts::btnImportClick));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The detail line follows the current cell and is refreshed after every model reset, when old
    // rows vanish.
    connect(sgPreview->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfImportDebts::ShowDetail);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TfImportDebts::ShowDetail);

    // Runs before sizing, so the column widths it fits are known below.
    Refresh();
    // Wide enough for the preview's columns where the screen has room, and
    // for usual ones before the columns are chosen.
    int tableWidth = 2 * sgPreview->frameWidth() + sgPreview->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ColumnCount; ++c)
        tableWidth += sgPreview->columnWidth(c);
    const QMargins margins = layout->contentsMargins();
    const QSize room = screen() ? screen()->availableGeometry().size() : QSize(1024, 768);
    resize(sizeHint()
               .expandedTo(QSize(qMax(tableWidth, fontMetrics().averageCharWidth() * 100) + margins.left() + margins.right(),
                                 fontMetrics().height() * 26))
               .boundedTo(room));
}

TfImportDebts::~TfImportDebts() = default;

ImportMapping TfImportDebts::Mapping() const
{
    // Each field's column index comes from its box's item data, with -1 for none.
    ImportMapping m;
    for (std::size_t f = 0; f < m.size(); ++f)
        m[f] = cbColumns[f]->currentData().toInt();
    return m;
}

void TfImportDebts::Refresh()
{
    const ImportMapping mapping = Mapping();
    const QString problem = DebtImport::MappingProblem(mapping, m_table.header);
    // A mapping problem empties the rows, so the preview is blank and the problem becomes the
    // count line.
    m_rows = problem.isEmpty()
                 ? DebtImport::Read(m_table, mapping, m_session.MinPmtAllowed(), m_session.Plan().StartMonth())
                 : std::vector<ImportRow>{};
    // Must follow the assignment above, because the model reads m_rows through its pointer.
    m_model->setRows(&m_rows, mapping, m_session.Plan().StartMonth());
    int added = 0;
    for (const ImportRow &r : m_rows)
        added += r.debt ? 1 : 0;
    const int refused = int(m_rows.size()) - added;
    // For example, 3 added and 2 refused gives "3 debts will be added; 2 rows are refused."
    if (!problem.isEmpty())
        m_count = problem;
    else if (m_rows.empty())
        m_count = QStringLiteral("The file has no rows below its first row: there is nothing to import.");
    else if (added == 0)
        m_count = QStringLiteral("No debt can be added: %1 refused.").arg(plural(refused, "row is", "rows are"));
    else if (refused == 0)
        m_count = QStringLiteral("%1 added.").arg(plural(added, "debt will be", "debts will be"));
    else
        m_count = QStringLiteral("%1 added; %2 refused.")
                      .arg(plural(added, "debt will be", "debts will be"), plural(refused, "row is", "rows are"));
    lblCount->setText(m_count);
    // Import is possible only while at least one row would be added.
    btnImport->setEnabled(added > 0);
    const QList<int> fitted{colRow, colResult, colType, colCreditor, colAPR, colBalance, colPayment, colPromotion};
    // Each column starts at the header's minimum before it is widened to its text, so no width
    // carries over from an earlier mapping.
    for (const int c : fitted)
        sgPreview->setColumnWidth(c, sgPreview->horizontalHeader()->minimumSectionSize());
    WidenColumnsToText(sgPreview, fitted);
    // A long cell is elided; its tooltip and the line below the table have it whole.
    for (const int c : {colResult, colCreditor})
        sgPreview->setColumnWidth(c, qMin(sgPreview->columnWidth(c), fontMetrics().averageCharWidth() * 36));
}

void TfImportDebts::ShowDetail()
{
    // Without a current cell the row is -1, which clears the detail line.
    const int row = sgPreview->currentIndex().row();
    lblDetail->setText(row >= 0 && row < int(m_rows.size())
                           ? QStringLiteral("Row %1: %2").arg(m_rows[std::size_t(row)].row).arg(resultText(m_rows[std::size_t(row)]))
                           : QString());
}

void TfImportDebts::btnImportClick()
{
    std::vector<DebtEntry> debts;
    for (const ImportRow &r : m_rows)
        if (r.debt)
            debts.push_back(*r.debt);
    // Nothing to import leaves the dialog open; the button is normally disabled in that case.
    if (debts.empty())
        return;
    const EditResult r = m_session.ImportDebts(debts);
    // A refused import shows the session's message and keeps the dialog open, so the mapping can
    // be changed.
    if (!r.accepted) {
        KxMsgDialog(r.message, 1);
        return;
    }
    // Recorded for Run's return value before the dialog closes as accepted.
    m_added = int(debts.size());
    accept();
}
