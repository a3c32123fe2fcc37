/*
 * Draws a hint box with a stepped shadow as hidden child widgets of a form, and shows it over
 * chosen columns of a table view. An event filter on the grid's viewport turns mouse moves into
 * GridMouseMove, which looks up the hovered column in the mappings and calls ShowToolTip or
 * HideToolTip. Leaving or hiding the viewport hides the box. ShowToolTip sizes the box to its
 * text, maps the point into form coordinates, keeps the box inside the form and lays the shadow
 * strips along its right and bottom edges. ApplyStyle pushes colours into the box and strips, and
 * each paints itself from those fields.
 */
#include "ui/widgets/TSGToolTip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

// A plain filled rectangle; painted by hand so no style sheet recolours it.
class TSGToolTipStrip : public QWidget {
public:
    explicit TSGToolTipStrip(QWidget *parent)
        : QWidget(parent)
    {
        // Mouse events pass through the strip, so the drawing never takes the pointer away from
        // the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    QColor fill;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), fill); }
};

class TSGToolTipBox : public QWidget {
public:
    explicit TSGToolTipBox(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = font();
        // A fixed pixel size, so the text height does not follow the form's font size.
        f.setPixelSize(11);
        setFont(f);
        hide();
    }
    QColor fill, stroke, textColor = QColor::fromRgba(0xFF575757);
    QString text;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), fill);
        p.setPen(stroke);
        // A rectangle drawn with a one-pixel pen covers one pixel more than its size, so without
        // the shrink the right and bottom edges would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(textColor);
        p.drawText(rect(), Qt::AlignCenter, text);
    }
};

TSGToolTipStyle TSGToolTipStyle::Default()
{
    return {0xFFF9F9F9, 0xFFE5E5E5, 0xFF575757, {0xFF8E8E8E, 0xFFABABAB, 0xFFD4D4D4, 0xFFF1F1F1}};
}

TSGToolTip::TSGToolTip(QObject *AOwner, QWidget *AForm, QTableView *AGrid, const QList<TSGToolTipColumn> &AMappings)
    : QObject(AOwner), FForm(AForm), FGrid(AGrid), FMappings(AMappings)
{
    if (FGrid) {
        // The grid's own hints would cover the box.
        FGrid->setToolTip(QString());
        // The filter sees moves only if the viewport takes mouse events, and tracking makes it
        // send moves with no button held.
        FGrid->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        FGrid->viewport()->setMouseTracking(true);
        FGrid->viewport()->installEventFilter(this);
    }
    if (!FForm)
        return;
    // Index 0 of each side lies next to the box; these starting sizes are replaced by ShowShadow
    // each time the box is shown.
    for (int i = 0; i < 4; ++i) {
        FShadowRightRects[i] = new TSGToolTipStrip(FForm);
        FShadowRightRects[i]->resize(1, 20);
        FShadowBottomRects[i] = new TSGToolTipStrip(FForm);
        FShadowBottomRects[i]->resize(60, 1);
    }
    FShadowCornerRect = new TSGToolTipStrip(FForm);
    FShadowCornerRect->resize(1, 1);
    FToolTip = new TSGToolTipBox(FForm);
    FToolTip->resize(60, 20);
    FToolTip->raise();
    // Comes after every strip and the box exist, because ApplyStyle writes their colours.
    ApplyDefaultStyle();
}

TSGToolTip::~TSGToolTip()
{
    if (FGrid)
        FGrid->viewport()->removeEventFilter(this);
    // The drawing belongs to the form; take it away with the tooltip.
    for (int i = 0; i < 4; ++i) {
        // A QPointer reads null once the form has already deleted its child, and deleting null
        // does nothing.
        delete FShadowRightRects[i].data();
        delete FShadowBottomRects[i].data();
    }
    delete FShadowCornerRect.data();
    delete FToolTip.data();
}

void TSGToolTip::ApplyStyle(const TSGToolTipStyle &AStyle)
{
    FStyle = AStyle;
    if (FToolTip) {
        FToolTip->fill = QColor::fromRgba(AStyle.FillColor);
        FToolTip->stroke = QColor::fromRgba(AStyle.StrokeColor);
        FToolTip->textColor = QColor::fromRgba(AStyle.TextColor);
        FToolTip->update();
    }
    for (int i = 0; i < 4; ++i)
        for (TSGToolTipStrip *s : {FShadowRightRects[i].data(), FShadowBottomRects[i].data()})
            if (s) {
                s->fill = QColor::fromRgba(AStyle.ShadowColors[i]);
                s->update();
            }
    if (FShadowCornerRect)
        FShadowCornerRect->fill = QColor::fromRgba(AStyle.ShadowColors[0]);
}

void TSGToolTip::ApplyDefaultStyle()
{
    ApplyStyle(TSGToolTipStyle::Default());
}

void TSGToolTip::SetShadowEnabled(bool AValue)
{
    // Enabling takes effect at the next ShowToolTip; disabling hides the strips at once.
    if (AValue == FShadowEnabled)
        return;
    FShadowEnabled = AValue;
    if (!AValue)
        HideShadow();
}

int TSGToolTip::BoxWidthFor(const QString &AText)
{
    // Example: "Edit" gives 7*4+14 = 42, which is raised to 44; "Delete" gives 7*6+14 = 56.
    return qMax(44, 7 * int(AText.size()) + 14);
}

QPoint TSGToolTip::GridToForm(const QPoint &p) const
{
    QWidget *vp = FGrid->viewport();
    // mapTo works only through the parent chain, so a grid outside the form is mapped through
    // screen coordinates instead.
    if (FForm->isAncestorOf(vp))
        return vp->mapTo(FForm, p);
    return FForm->mapFromGlobal(vp->mapToGlobal(p));
}

void TSGToolTip::ShowToolTip(const QString &AText, int X, int Y)
{
    // Empty text is taken as a request to hide the box.
    if (AText.isEmpty()) {
        HideToolTip();
        return;
    }
    if (!FToolTip || !FForm || !FGrid)
        return;
    // Repaints only when the text changes, since every mouse move inside a mapped cell calls this
    // again.
    if (AText != FCurrentText) {
        FCurrentText = AText;
        FToolTip->text = AText;
        FToolTip->update();
    }
    // The box's rule suits the design's font; a wider font widens it.
    const int w = qMax(BoxWidthFor(AText), FToolTip->fontMetrics().horizontalAdvance(AText) + 12);
    // The height is at least 20, or the font's line height plus 4.
    const int h = qMax(20, FToolTip->fontMetrics().height() + 4);
    FToolTip->resize(w, h);

    const QPoint p = GridToForm(QPoint(X, Y));
    // Example: at form point (100, 50) with a 60×20 box, the box goes to (116, 68); in a form 150
    // wide, 116+60+4 passes the edge, so x becomes 150-60-12 = 78.
    int x = p.x() + 16;
    if (x + w + 4 > FForm->width())
        x = FForm->width() - w - 12;
    int y = p.y() + 18;
    // Near the bottom of the form, the box moves above the pointer instead of below it.
    if (y + h + 4 > FForm->height())
        y = p.y() - h - 8;
    // The clamp comes last, so the top-left corner stays on the form even when the box is wider or
    // taller than the form.
    x = qMax(x, 0);
    y = qMax(y, 0);

    if (FShadowEnabled)
        ShowShadow(x, y, w, h);
    else
        HideShadow();
    FToolTip->move(x, y);
    // Raised again after ShowShadow has raised the strips, so no strip covers the box.
    FToolTip->raise();
    FToolTip->show();
}

void TSGToolTip::ShowShadow(int x, int y, int w, int h)
{
    for (int i = 0; i < 4; ++i) {
        if (FShadowRightRects[i]) {
            // Strip i lies i pixels past the box's right edge and starts 4+i pixels below its top,
            // so the shadow steps out and down; for a 60×20 box at (78, 68), strip 0 sits at (138,
            // 72) and is 1×17.
            FShadowRightRects[i]->setGeometry(x + w + i, y + 3 + (i + 1), 1, qMax(0, h - 3));
            FShadowRightRects[i]->show();
        }
        if (FShadowBottomRects[i]) {
            FShadowBottomRects[i]->setGeometry(x + 3 + (i + 1), y + h + i, qMax(0, w - 3), 1);
            FShadowBottomRects[i]->show();
        }
    }
    if (FShadowCornerRect)
        FShadowCornerRect->hide();
    // The darkest strip, next to the box, ends on top.
    for (int i = 3; i >= 0; --i) {
        if (FShadowRightRects[i])
            FShadowRightRects[i]->raise();
        if (FShadowBottomRects[i])
            FShadowBottomRects[i]->raise();
    }
}

void TSGToolTip::HideShadow()
{
    for (int i = 0; i < 4; ++i) {
        if (FShadowRightRects[i])
            FShadowRightRects[i]->hide();
        if (FShadowBottomRects[i])
            FShadowBottomRects[i]->hide();
    }
    if (FShadowCornerRect)
        FShadowCornerRect->hide();
}

void TSGToolTip::HideToolTip()
{
    FCurrentText.clear();
    HideShadow();
    if (FToolTip)
        FToolTip->hide();
}

void TSGToolTip::GridMouseMove(int X, int Y)
{
    const QModelIndex cell = FGrid->indexAt(QPoint(X, Y));
    // A point below the last row gives an invalid index, which hides the box.
    if (!cell.isValid() || cell.row() < 0) {
        HideToolTip();
        return;
    }
    // The first mapping for the column wins; a column with no mapping hides the box.
    for (const TSGToolTipColumn &m : FMappings)
        if (m.Column == cell.column()) {
            ShowToolTip(m.Text, X, Y);
            return;
        }
    HideToolTip();
}

void TSGToolTip::GridMouseLeave()
{
    HideToolTip();
}

bool TSGToolTip::eventFilter(QObject *watched, QEvent *event)
{
    if (FGrid && watched == FGrid->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            // The position is in viewport coordinates, which is what GridMouseMove and indexAt
            // expect.
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            GridMouseMove(p.x(), p.y());
            break;
        }
        case QEvent::Leave:
        case QEvent::Hide:
            // Hide covers the grid going away while the pointer stays where it was.
            GridMouseLeave();
            break;
        case QEvent::ToolTip: {
            // Over a glyph the box above speaks; elsewhere a cell's own
            // tooltip (an elided text whole) shows as usual.
            const QModelIndex cell = FGrid->indexAt(static_cast<QHelpEvent *>(event)->pos());
            for (const TSGToolTipColumn &m : FMappings)
                if (m.Column == cell.column())
                    return true;
            // Returning true swallows Qt's own tooltip over mapped columns and outside any cell; a
            // valid unmapped cell returns false, so its ordinary tooltip still shows.
            return !cell.isValid();
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget *TSGToolTip::ToolTipBox() const
{
    return FToolTip.data();
}

QList<QWidget *> TSGToolTip::ShadowRightRects() const
{
    QList<QWidget *> out;
    // Null entries are kept, so each list always has four items in index order.
    for (const auto &s : FShadowRightRects)
        out << s.data();
    return out;
}

QList<QWidget *> TSGToolTip::ShadowBottomRects() const
{
    QList<QWidget *> out;
    for (const auto &s : FShadowBottomRects)
        out << s.data();
    return out;
}

QWidget *TSGToolTip::ShadowCornerRect() const
{
    return FShadowCornerRect.data();
}
