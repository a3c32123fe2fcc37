/*
 * Builds the Reports tab: a preview area on the left and a column of seven report buttons on the
 * right. The panel filters its buttons' Enter and Leave events. Entering hides the instructions
 * and shows the sample picture picked by the button's Tag property, scaled by FitPreviewImage
 * under a caption and inside a border frame made on first use; leaving undoes this. A click goes
 * through produce, which builds the report from the session through TReportCatalog and shows it
 * through OnShowPreview or a modal TReportPreview. produce reports exceptions in a message box and
 * then gives the keyboard focus back.
 */
#include "ui/reports/TfReports.h"

#include "base/Clock.h"
#include "ui/widgets/MsgDialogs.h"
#include "settings/TAppinfo.h"
#include "ui/widgets/TMainHost.h"
#include "reports/ReportBands.h"
#include "ui/reports/TReportPreview.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "ui/widgets/Theme.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>

namespace {

// Preview picture by button tag 1..7.
const char *const kPreviewByTag[8] = {nullptr,      "Image2.png", "Image1.png", "Image3.png",
                                      "Image4.png", "Image5.png", "Image6.png", "Image7.png"};

} // namespace

TfReports::TfReports(TPlanSession &session, TMainHost *host, QWidget *parent)
    : TPanel(session, host, "lytReports", "fReports", parent)
{
    // The panel is its own lytReports; the row layout is installed on it directly.
    lytReports = this;
    auto *row = new QHBoxLayout(lytReports);

    PreviewArea = new QWidget(lytReports);
    PreviewArea->setObjectName(QStringLiteral("PreviewArea"));
    auto *previewLayout = new QVBoxLayout(PreviewArea);
    txtInstructions = new QLabel(PreviewArea);
    txtInstructions->setObjectName(QStringLiteral("txtInstructions"));
    txtInstructions->setAlignment(Qt::AlignCenter);
    QFont f = txtInstructions->font();
    f.setPointSize(16);
    txtInstructions->setFont(f);
    previewLayout->addWidget(txtInstructions);
    // The picture is placed by hand, outside the layout.
    Image1 = new QLabel(PreviewArea);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Image1 is in no layout and starts at zero size, so nothing shows until FitPreviewImage
    // places it.
    Image1->resize(0, 0);
    lblSample = new QLabel(QStringLiteral("Sample picture. Your report shows the plan you have open."), PreviewArea);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->hide();
    row->addWidget(PreviewArea, 1);

    auto *column = new QVBoxLayout;
    // The column order differs from the tag order: Savings is listed first but has tag 2, which
    // picks the picture at index 2 of kPreviewByTag.
    const struct {
        QPushButton **button;
        const char *name;
        TReportKind kind;
        int tag;
        void (TfReports::*click)();
    } buttons[] = {
        {&btnPayoffSavingsReport, "btnPayoffSavingsReport", TReportKind::Savings, 2,
         &TfReports::btnPayoffSavingsReportClick},
        {&btnPayoffSummaryReport, "btnPayoffSummaryReport", TReportKind::Summary, 1,
         &TfReports::btnPayoffSummaryReportClick},
        {&btnMonthlyPaymentReport, "btnMonthlyPaymentReport", TReportKind::Payments, 3,
         &TfReports::btnMonthlyPaymentReportClick},
        {&btnMonthlyBalanceReport, "btnMonthlyBalanceReport", TReportKind::Balances, 4,
         &TfReports::btnMonthlyBalanceReportClick},
        {&btnMonthlyInterestReport, "btnMonthlyInterestReport", TReportKind::Interest, 5,
         &TfReports::btnMonthlyInterestReportClick},
        {&btnDataEntryWorksheet, "btnDataEntryWorksheet", TReportKind::Worksheet, 6,
         &TfReports::btnDataEntryWorksheetClick},
        {&btnProgressReport, "btnProgressReport", TReportKind::Progress, 7, &TfReports::btnProgressReportClick},
    };
    column->addStretch();
    for (const auto &b : buttons) {
        auto *btn = new QPushButton(TReportCatalog::Caption(b.kind), lytReports);
        btn->setObjectName(QString::fromLatin1(b.name));
        btn->setProperty("Tag", b.tag);
        btn->setMinimumHeight(40);
        // Every report button sends its events to this panel's eventFilter, which drives the hover
        // preview.
        btn->installEventFilter(this);
        connect(btn, &QPushButton::clicked, this, b.click);
        column->addWidget(btn);
        *b.button = btn;
    }
    column->addStretch();
    row->addLayout(column);

    // This needs btnProgressReport, which the loop above sets; the progress report starts
    // disabled.
    SetProgressAvailable(false);
    UpdateInstructionTextAppearance();
}

TfReports::~TfReports() = default;

void TfReports::SetProgressAvailable(bool followed)
{
    btnProgressReport->setEnabled(followed);
    // When the report is available, the tooltip and the accessible description are cleared to
    // empty.
    const QString why = followed ? QString()
                                 : QStringLiteral("Record your balances once to follow this plan: "
                                                  "Progress > Record Balances... (Ctrl+R).");
    btnProgressReport->setToolTip(why);
    btnProgressReport->setAccessibleDescription(why);
}

void TfReports::UpdateInstructionTextAppearance()
{
    txtInstructions->setText(QStringLiteral("\U0001F5B1 Hover to preview.\r\n\U0001F5A8 Click to print.\r\n\r\n\r\n"));
    const QColor color = Theme::IsDark() ? Qt::white : Qt::black;
    QPalette pal = txtInstructions->palette();
    pal.setColor(QPalette::WindowText, color);
    txtInstructions->setPalette(pal);
    // The colour is set in both the palette and a style sheet. For a dark theme the sheet reads
    // "color: #ffffff;".
    txtInstructions->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

bool TfReports::eventFilter(QObject *watched, QEvent *event)
{
    // Only report buttons install this filter. Calling the base class afterwards lets the event go
    // on to the button, so its normal hover handling still happens.
    if (qobject_cast<QPushButton *>(watched)) {
        if (event->type() == QEvent::Enter)
            btnReportMouseEnter(watched);
        else if (event->type() == QEvent::Leave)
            btnReportMouseLeave();
    }
    return QObject::eventFilter(watched, event);
}

void TfReports::btnReportMouseEnter(QObject *sender)
{
    txtInstructions->hide();
    // A button without a Tag gives 0, which ShowPreviewImage treats as no picture.
    ShowPreviewImage(sender->property("Tag").toInt());
}

void TfReports::btnReportMouseLeave()
{
    txtInstructions->show();
    lblSample->hide();
    Image1->clear();
    Image1->resize(0, 0);
    // FImageBorder stays null until the first picture has been fitted.
    if (FImageBorder)
        FImageBorder->resize(0, 0);
}

void TfReports::ShowPreviewImage(int tag)
{
    Image1->clear();
    lblSample->hide();
    // A tag outside 1..7 leaves the area cleared; index 0 of the table is never read.
    if (tag < 1 || tag > 7)
        return;
    const QString path = QDir(TAppinfo::GetImagePath()).filePath(QString::fromLatin1(kPreviewByTag[tag]));
    // A missing picture file leaves the area blank, with the instructions already hidden by the
    // mouse entering.
    if (!QFileInfo(path).isFile())
        return;
    Image1->setPixmap(QPixmap(path));
    FitPreviewImage();
}

void TfReports::FitPreviewImage()
{
    // Reads back the full-size picture that ShowPreviewImage has just set.
    const QPixmap full = Image1->pixmap();
    const int w = full.width(), h = full.height();
    if (w <= 0 || h <= 0)
        return;
    // The caption's line is kept free above the picture.
    const int captionHeight = lblSample->sizeHint().height();
    // H is at least 1, so the scale stays above zero however short the area is.
    const int W = PreviewArea->width(), H = std::max(1, PreviewArea->height() - captionHeight);
    // The smaller ratio fits both ways. Take an 800×600 picture in a 400×330 area with a 30-pixel
    // caption: H is 300, the scale is 0.5, the size is 400×300, the picture goes at (0, 30) and
    // the caption at y 0.
    const double scale = std::min(double(H) / h, double(W) / w);
    const QSize size(int(w * scale), int(h * scale));
    // Resampled once, so the label shows it without scaling.
    Image1->setPixmap(full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Image1->setGeometry((W - size.width()) / 2, captionHeight + (H - size.height()) / 2, size.width(), size.height());
    // The caption spans the full width and sits directly above the picture.
    lblSample->setGeometry(0, Image1->y() - captionHeight, W, captionHeight);
    lblSample->show();
    if (!FImageBorder) {
        FImageBorder = new QFrame(PreviewArea);
        FImageBorder->setObjectName(QStringLiteral("FImageBorder"));
        FImageBorder->setStyleSheet(QStringLiteral("QFrame#FImageBorder { border: 1px solid #C0C0C0; background: transparent; }"));
        // The border lets mouse events through to the widgets under it, so it does not get in the
        // way of the hover.
        FImageBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
        FImageBorder->show();
    }
    constexpr int thickness = 1;
    // One pixel larger on every side than the picture, so the line goes around it.
    FImageBorder->setGeometry(Image1->geometry().adjusted(-thickness, -thickness, thickness, thickness));
    FImageBorder->raise();
    // The picture is raised after the border, so it sits on top of the border's inside.
    Image1->raise();
}

void TfReports::SetReportName(const QString &caption)
{
    FReportName = ReportTitlePrefix(caption);
}

void TfReports::produce(TReportKind kind, QPushButton *button)
{
    // A QPointer becomes null if the focused widget is deleted while the preview is open; the
    // clicked button is then used instead.
    const QPointer<QWidget> before = QApplication::focusWidget();
    try {
        // Savings and Worksheet leave FReportName as it was; every other kind sets it from its
        // caption.
        const bool sharedHeader = kind != TReportKind::Savings && kind != TReportKind::Worksheet;
        if (sharedHeader)
            SetReportName(TReportCatalog::Caption(kind));
        TReportValues values = TReportCatalog::Values(m_session, kind);
        // The followed plan's progress, as its tab shows it.
        std::optional<TProgressSummary> progress;
        // Progress figures are read only for the progress report.
        if (kind == TReportKind::Progress)
            progress = m_session.Progress();
        // The pointer refers to the local optional, which lives until the end of the try block and
        // so covers Produce.
        values.Progress = progress ? &*progress : nullptr;
        const TReportDocument doc = TReportCatalog::Produce(kind, values, Clock::Today());
        const QString title = TReportCatalog::Caption(kind);
        // A set OnShowPreview always takes the place of the real preview window.
        if (OnShowPreview) {
            OnShowPreview(doc, title);
        } else {
            TReportPreview preview(doc, title, lytReports->window());
            preview.exec();
        }
    } catch (const std::exception &e) {
        KxMsgDialog(QString::fromUtf8(e.what()), mkError);
    }
    // The keyboard goes on from where the report was asked for.
    QWidget *back = before ? before.data() : button;
    // Focus returns only to a widget that is visible and enabled. Its window is activated first so
    // that setFocus takes effect there.
    if (back && back->isVisible() && back->isEnabled()) {
        back->window()->activateWindow();
        back->setFocus(Qt::OtherFocusReason);
    }
}

void TfReports::btnPayoffSavingsReportClick()
{
    // Each click handler passes its own button, which takes the focus back when nothing else had
    // it.
    produce(TReportKind::Savings, btnPayoffSavingsReport);
}

void TfReports::btnPayoffSummaryReportClick()
{
    produce(TReportKind::Summary, btnPayoffSummaryReport);
}

void TfReports::btnMonthlyPaymentReportClick()
{
    produce(TReportKind::Payments, btnMonthlyPaymentReport);
}

void TfReports::btnMonthlyBalanceReportClick()
{
    produce(TReportKind::Balances, btnMonthlyBalanceReport);
}

void TfReports::btnMonthlyInterestReportClick()
{
    produce(TReportKind::Interest, btnMonthlyInterestReport);
}

void TfReports::btnDataEntryWorksheetClick()
{
    produce(TReportKind::Worksheet, btnDataEntryWorksheet);
}

void TfReports::btnProgressReportClick()
{
    produce(TReportKind::Progress, btnProgressReport);
}
