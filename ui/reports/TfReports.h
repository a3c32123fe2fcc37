#pragma once
// The Reports tab: the catalogue of printable reports with a preview picture
// of the report under the mouse pointer.

#include "reports/TReportCatalog.h"
#include "reports/TReportTitle.h"
#include "reports/TSavingsReport.h"
#include "ui/widgets/TPanel.h"

#include <QObject>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class TdmSQLite;
class TPlanSession;
class TMainHost;

class TfReports : public TPanel {
    Q_OBJECT
public:
    TfReports(TPlanSession &session, TMainHost *host, QWidget *parent = nullptr);
    ~TfReports() override;

    // The panel itself; the main window places it in its Reports tab.
    QWidget *lytReports = nullptr;

    QPushButton *btnPayoffSavingsReport = nullptr;
    QPushButton *btnPayoffSummaryReport = nullptr;
    QPushButton *btnMonthlyPaymentReport = nullptr;
    QPushButton *btnMonthlyBalanceReport = nullptr;
    QPushButton *btnMonthlyInterestReport = nullptr;
    QPushButton *btnDataEntryWorksheet = nullptr;
    QPushButton *btnProgressReport = nullptr;
    QWidget *PreviewArea = nullptr;
    QLabel *Image1 = nullptr;
    // Above the picture: it is a fixed sample, not the open plan.
    QLabel *lblSample = nullptr;
    QLabel *txtInstructions = nullptr;
    QFrame *FImageBorder = nullptr;  // created on the first hover

    // Shows the produced report modally; unset, the print preview window.
    // Tests put a recorder here.
    std::function<void(const TReportDocument &doc, const QString &title)> OnShowPreview;

    void UpdateInstructionTextAppearance();

    void btnPayoffSavingsReportClick();
    void btnPayoffSummaryReportClick();
    void btnMonthlyPaymentReportClick();
    void btnMonthlyBalanceReportClick();
    void btnMonthlyInterestReportClick();
    // Also the main window's File > "Print Data Entry Worksheet...".
    void btnDataEntryWorksheetClick();
    void btnProgressReportClick();
    // The progress report is there for a followed plan only; else its
    // button says why not.
    void SetProgressAvailable(bool followed);

    void SetReportName(const QString &caption);
    QString ReportName() const { return FReportName; }

    void ShowPreviewImage(int tag);
    void FitPreviewImage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void produce(TReportKind kind, QPushButton *button);
    void btnReportMouseEnter(QObject *sender);
    void btnReportMouseLeave();

    QString FReportName;
};
