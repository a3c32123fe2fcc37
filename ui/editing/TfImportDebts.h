#pragma once
// "Import Debts": a CSV file's columns matched to a debt's fields, and a
// preview of each row as it will be stored or why it is refused. Nothing is
// added until Import, which adds every debt that can be in one step the plan
// can undo.

#include "store/DebtImport.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TAnnouncer;
class TImportPreviewModel;
class TPlanSession;

class TfImportDebts : public QDialog {
    Q_OBJECT
public:
    // Where the file is chosen; tests replace it.
    struct Seams {
        // The file a person chose, "" when cancelled. Offers CSV files.
        std::function<QString(QWidget *parent)> GetOpenFileName;
    };
    static Seams &DefaultSeams();

    // Reads `csvPath`, shows its preview and adds what the person confirms.
    // The number of debts added: 0 when cancelled, or when the file cannot
    // be read (the person was told why). A file read is undone by
    // TPlanSession::UndoImport.
    static int Run(TPlanSession &session, const QString &csvPath, QWidget *parent);

    // `table` is a file read without error.
    TfImportDebts(TPlanSession &session, CsvTable table, const QString &fileName, QWidget *parent = nullptr);
    ~TfImportDebts() override;

    // By ImportField.
    std::array<QLabel *, ImportFieldCount> lblColumns{};
    std::array<QComboBox *, ImportFieldCount> cbColumns{};
    QLabel *lblCount = nullptr;
    QTableView *sgPreview = nullptr;
    // The current row's outcome in full.
    QLabel *lblDetail = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnCancel = nullptr;
    TAnnouncer *announcer = nullptr;

    // The outcome comes first: on a narrow screen it stays in view.
    enum Column { colRow, colResult, colType, colCreditor, colAPR, colBalance, colPayment, colPromotion, ColumnCount };

    ImportMapping Mapping() const;
    const std::vector<ImportRow> &Rows() const { return m_rows; }
    // "12 debts will be added; 2 rows are refused.", or why none can be.
    QString CountText() const { return m_count; }
    int Added() const { return m_added; }

    void btnImportClick();

private:
    // Reads the rows again with the chosen columns.
    void Refresh();
    void ShowDetail();

    TPlanSession &m_session;
    CsvTable m_table;
    TImportPreviewModel *m_model = nullptr;
    std::vector<ImportRow> m_rows;
    QString m_count;
    int m_added = 0;
};
