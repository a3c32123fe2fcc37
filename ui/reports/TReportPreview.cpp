/*
 * Wraps Qt's print preview dialog around one report document. The constructor sets up a
 * high-resolution printer from the document's page layout and connects the dialog's paint requests
 * to paint. It also names the dialog's unnamed widgets for screen readers, hides the orientation
 * actions, and adds Export to PDF, Outline and Close actions. exec sizes the window to the screen
 * and runs it modally; each time the preview repaints, paint draws every page through
 * TReportPainter. ExportPdf reaches the file dialog, the overwrite question and the desktop viewer
 * only through the Seams, which tests can replace.
 */
#include "ui/reports/TReportPreview.h"

#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/SlotGuard.h"
#include "settings/TAppinfo.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/TitleBar.h"
#include "reports/TReportPainter.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

// A function-local static: one set is built on the first call and shared. ExportPdf reads it on
// every call, so a member a test replaces holds for all later exports.
TReportPreview::Seams &TReportPreview::DefaultSeams()
{
    static Seams seams{
        [](QWidget *parent, const QString &suggested) {
            // Qt's own overwrite prompt is turned off because ExportPdf may still append ".pdf".
            // The question is then asked through ConfirmOverwrite about the path that is really
            // written.
            return QFileDialog::getSaveFileName(parent, QStringLiteral("Export to PDF"), suggested,
                                                QStringLiteral("PDF file (*.pdf)"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
        },
        [](const QString &path) {
            // Only a Yes answer counts as consent; any other answer leaves the existing file
            // alone.
            return KxMsgDialogYN(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(path)),
                                 mkConfirmation)
                   == mrYes;
        },
        [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
    };
    return seams;
}

TReportPreview::TReportPreview(const TReportDocument &doc, const QString &title, QWidget *parent)
    : m_doc(doc), m_title(title), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The printer gets the document's paper and margins before the dialog exists, so the first
    // preview is already on the right page size.
    m_printer->setPageLayout(m_doc.pageLayout());
    // Objects are placed from the paper's corner, not from printable margins.
    m_printer->setFullPage(true);
    m_printer->setDocName(title);
    // The dialog holds a raw pointer to m_printer. m_printer is declared before m_dialog, so it is
    // destroyed after the dialog.
    m_dialog = std::make_unique<QPrintPreviewDialog>(m_printer.get(), parent,
                                                     Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                         | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    m_dialog->setWindowTitle(title);
    // paint runs each time the dialog asks for pages, for example after page set-up, and each time
    // it redraws all of them.
    connect(m_dialog.get(), &QPrintPreviewDialog::paintRequested, this, &TReportPreview::paint);
    // The dialog's inner preview widget may not be found; every use of view below checks for null.
    auto *view = m_dialog->findChild<QPrintPreviewWidget *>();
    // Qt's preview leaves its page box, zoom box and page view unnamed.
    for (QComboBox *zoom : m_dialog->findChildren<QComboBox *>()) {
        zoom->setAccessibleName(QStringLiteral("Zoom"));
        if (zoom->lineEdit())
            zoom->lineEdit()->setAccessibleName(QStringLiteral("Zoom"));
    }
    // Only line edits that are still unnamed at this point get the page-number name.
    for (QLineEdit *edit : m_dialog->findChildren<QLineEdit *>())
        if (edit->accessibleName().isEmpty())
            edit->setAccessibleName(QStringLiteral("Page number"));
    for (QGraphicsView *pages : m_dialog->findChildren<QGraphicsView *>())
    {
        pages->setAccessibleName(QStringLiteral("Report pages"));
        pages->viewport()->setAccessibleName(QStringLiteral("Report pages"));
    }
    if (view) {
        view->setAccessibleName(QStringLiteral("Report preview"));
        // Custom zoom at factor 1.0 opens the pages at 100 % instead of fitting them; exec sizes
        // the window for that.
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    auto *bar = m_dialog->findChild<QToolBar *>();
    // The pages are laid out for one orientation; turning the paper would
    // cut them off.
    if (bar) {
        for (QAction *a : bar->actions()) {
            // Mnemonic ampersands are stripped so that "&Portrait" still matches. The match is on
            // the English action text.
            const QString text = a->text().remove(u'&');
            if (text == QLatin1String("Portrait") || text == QLatin1String("Landscape"))
                a->setVisible(false);
        }
    }
    // New actions are owned by the dialog. When no tool bar is found they go on the dialog itself,
    // so their shortcuts still work.
    auto addAction = [this, bar](const QString &text, const char *name) {
        auto *a = new QAction(text, m_dialog.get());
        a->setObjectName(QLatin1String(name));
        a->setToolTip(text);
        if (bar)
            bar->addAction(a);
        else
            m_dialog->addAction(a);
        return a;
    };
    m_export = addAction(QStringLiteral("Export to PDF"), "actExportPdf");
    connect(m_export, &QAction::triggered, this, [this] { Guarded([this] { ExportPdf(); }); });

    // The outline lists the pages; choosing one shows it.
    m_outline = addAction(QStringLiteral("Outline"), "actOutline");
    m_outline->setCheckable(true);
    auto *outline = new QListWidget(m_dialog.get());
    outline->setObjectName(QStringLiteral("lstOutline"));
    outline->setAccessibleName(QStringLiteral("Outline"));
    // One entry per page. For a title " Summary " with 3 pages the entries are "Summary - page 1
    // of 3" through "Summary - page 3 of 3".
    for (int i = 0; i < m_doc.pageCount(); ++i)
        outline->addItem(QStringLiteral("%1 - page %2 of %3").arg(title.trimmed()).arg(i + 1).arg(m_doc.pageCount()));
    // Width of the longest entry, plus the frame on both sides, plus 24 pixels to spare.
    outline->setMaximumWidth(outline->sizeHintForColumn(0) + 2 * outline->frameWidth() + 24);
    outline->hide();
    connect(m_outline, &QAction::toggled, outline, &QWidget::setVisible);
    if (view) {
        // List rows count from 0 and preview pages from 1. Row -1, sent when nothing is current,
        // is ignored.
        connect(outline, &QListWidget::currentRowChanged, view, [view](int row) {
            if (row >= 0)
                view->setCurrentPage(row + 1);
        });
        // The view is taken out of the dialog's box layout and put back at the same index in a row
        // after the outline. Its stretch of 1 gives it the rest of the width. If the layout is not
        // a box, or does not hold the view, the outline stays outside any layout.
        auto *box = qobject_cast<QBoxLayout *>(m_dialog->layout());
        const int at = box ? box->indexOf(view) : -1;
        if (at >= 0) {
            box->removeWidget(view);
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(outline);
            row->addWidget(view, 1);
            box->insertLayout(at, row, 1);
        }
    }

    m_close = addAction(QStringLiteral("Close"), "actClose");
    // Close rejects the dialog, so exec returns Rejected.
    connect(m_close, &QAction::triggered, m_dialog.get(), &QDialog::reject);

    m_export->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m_close->setShortcut(QKeySequence(Qt::Key_Escape));
    // This runs last so that the buttons of the three added actions exist and also become Tab
    // stops with names and tooltips.
    if (bar)
        MakeToolBarKeyboardReachable(bar);
}

void TReportPreview::MakeToolBarKeyboardReachable(QToolBar *bar)
{
    for (QAction *a : bar->actions()) {
        // Print gets the platform's standard print keys only when it has no shortcut yet.
        if (a->text().remove(u'&') == QLatin1String("Print") && a->shortcut().isEmpty())
            a->setShortcuts(QKeySequence::Print);
    }
    // Qt's tool bar buttons take no focus, which leaves a keyboard user with
    // the page view alone; each button is a Tab stop named after its action,
    // and so is the arrow that shows the buttons a narrow window cuts off.
    for (QToolButton *more : bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setFocusPolicy(Qt::TabFocus);
        more->setAccessibleName(QStringLiteral("More tools"));
    }
    for (QAction *a : bar->actions()) {
        QWidget *button = bar->widgetForAction(a);
        // widgetForAction gives null for actions without a widget. Separators and widgets other
        // than tool buttons are skipped.
        if (a->isSeparator() || !button || !qobject_cast<QToolButton *>(button))
            continue;
        button->setFocusPolicy(Qt::TabFocus);
        const QString name = a->text().remove(u'&');
        if (button->accessibleName().isEmpty())
            button->setAccessibleName(name);
        // For example, Export to PDF with Ctrl+E gets the tooltip "Export to PDF (Ctrl+E)",
        // written in the platform's own key notation.
        if (!a->shortcut().isEmpty())
            a->setToolTip(QStringLiteral("%1 (%2)").arg(name, a->shortcut().toString(QKeySequence::NativeText)));
    }
}

TReportPreview::~TReportPreview() = default;

int TReportPreview::exec()
{
    // The title bar follows the current theme and is set again on every exec.
    UseDarkTitleBar(m_dialog.get(), Theme::IsDark());
    // Room for a whole page width at 100 % where the screen allows it.
    if (const QScreen *screen = m_dialog->screen()) {
        const QRect area = screen->availableGeometry();
        // Nine tenths of the available area, with the width capped at 1200. On a 1920×1040 area
        // this gives 1200×936.
        m_dialog->resize(qMin(area.width() * 9 / 10, 1200), area.height() * 9 / 10);
    }
    return m_dialog->exec();
}

void TReportPreview::paint(QPrinter *printer)
{
    // Page set-up may have turned the paper; the pages keep the orientation
    // they were laid out for.
    printer->setPageOrientation(m_doc.pageLayout().orientation());
    // The painter works on the printer passed in, which may be the preview's or a real print
    // job's.
    QPainter p(printer);
    TReportPainter::PaintAll(p, *printer, m_doc);
}

QString TReportPreview::ExportPdf()
{
    Seams &s = DefaultSeams();
    // The suggested name is the trimmed title plus ".pdf". An empty answer means the person
    // cancelled.
    QString path = s.GetSaveFileName(m_dialog.get(), m_title.trimmed() + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return QString();
    // The check ignores case. "Plan" becomes "Plan.pdf" and "Plan.txt" becomes "Plan.txt.pdf",
    // while "Plan.PDF" is kept as it is.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    // Existence is checked after the suffix is added. Declining returns "" before anything is
    // written.
    if (QFileInfo::exists(path) && !s.ConfirmOverwrite(path))
        return QString();
    QString why;
    // On failure, why holds the writer's reason, which goes into the message.
    if (!TReportPainter::WritePdf(m_doc, path, m_title.trimmed(), &why)) {
        KxMsgDialog(QStringLiteral("The report could not be written to %1: %2\nNo file was changed. Free some disk space "
                                   "or choose another folder, then export again.")
                        .arg(QDir::toNativeSeparators(path), why),
                    mkError);
        return QString();
    }
    // A missing PDF viewer is only reported; the export still counts as done and the path is
    // returned.
    if (!s.OpenFile(path))
        KxMsgDialog(QStringLiteral("The report was saved to %1, but no program is set up to open PDF files.")
                        .arg(QDir::toNativeSeparators(path)),
                    mkInformation);
    return path;
}
