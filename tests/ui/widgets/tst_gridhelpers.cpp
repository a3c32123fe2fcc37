// The grid helpers: tooltip text, size, placement and shadow; the wheel that
// walks rows; column width rules; the debts grid's header menu.
#include "ui/widgets/TdmImages.h"
#include "ui/widgets/GridHelpers.h"
#include "ui/widgets/TSGToolTip.h"
#include "ui/editing/TfDebts.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

// A bare grid of rows x columns: blank headers and cells, as the helpers
// see any grid.
QTableView *bareGrid(int rows, int columns, QWidget *parent = nullptr)
{
    // The grid is created first so that it can own the model, which is then deleted along with the
    // grid.
    auto *grid = new QTableView(parent);
    auto *model = new QStandardItemModel(rows, columns, grid);
    // One empty label per column, so every header section exists and carries no text.
    model->setHorizontalHeaderLabels(QStringList(columns, QString()));
    grid->setModel(model);
    return grid;
}

// A form holding a debts-shaped grid, as the main window holds the panels'.
struct GridForm {
    // The defaults give a 600 x 400 form with five rows. The grid sits 10 px inside each edge, so
    // by default it is 580 x 380.
    GridForm(int rows = 5, int width = 600, int height = 400)
    {
        form.resize(width, height);
        grid = bareGrid(rows, TfDebts::ColumnCount, &form);
        grid->setGeometry(10, 10, width - 20, height - 20);
        // Every column starts 40 px wide, so each column, including the tooltip's mapped ones, has
        // its own distinct cell centre.
        for (int c = 0; c < TfDebts::ColumnCount; ++c)
            grid->setColumnWidth(c, 40);
        // Texts are given only for columns 0, 8, 9 and 10. Any other column counts as unmapped and
        // shows nothing.
        tip = new TSGToolTip(&form, &form, grid,
                             {{0, "Delete"}, {8, "Move Up"}, {9, "Move Down"}, {10, "Edit"}});
        form.show();
    }
    // visualRect is in viewport coordinates, the same space that move() and ShowToolTip take.
    QPoint cellCentre(int row, int column) const { return grid->visualRect(grid->model()->index(row, column)).center(); }
    // Turns a viewport point into form coordinates, the space in which the tooltip box is placed.
    QPoint toForm(const QPoint &p) const { return grid->viewport()->mapTo(&form, p); }
    void move(const QPoint &p)
    {
        // The event carries the viewport-local point and its global position with no button held,
        // as a plain hover would.
        QMouseEvent e(QEvent::MouseMove, p, grid->viewport()->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &e);
    }
    bool wheel(int delta)
    {
        // Only the vertical angle delta matters: -120 is one notch down and 120 is one notch up.
        const QPointF p(5, 5);
        QWheelEvent e(p, grid->viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        return QCoreApplication::sendEvent(grid->viewport(), &e);
    }

    QWidget form;
    QTableView *grid;
    TSGToolTip *tip;
};

// Uses isHidden rather than isVisible, so a widget counts as shown by its own flag whatever its
// ancestors are. A null widget counts as hidden.
bool shown(QWidget *w)
{
    return w && !w->isHidden();
}

} // namespace

class TstGridHelpers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { images = std::make_unique<TdmImages>(); }

    void tooltipFollowsColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        // Width follows the text: Edit is raised to the minimum of 44, while the longer texts give
        // 56, 63 and 77. An unmapped column gives empty text and no box.
        QTest::addRow("edit raised to the minimum") << 10 << "Edit" << 44;
        QTest::addRow("move down") << 9 << "Move Down" << 77;
        QTest::addRow("move up") << 8 << "Move Up" << 63;
        QTest::addRow("delete") << 0 << "Delete" << 56;
        QTest::addRow("unmapped column") << 4 << "" << 0;
    }

    void tooltipFollowsColumns()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, width);
        GridForm f;
        const QPoint p = f.cellCentre(1, column);
        // A hover at a cell's centre is all the tooltip needs to pick that column's text.
        f.move(p);
        QCOMPARE(f.tip->CurrentText(), text);
        QWidget *box = f.tip->ToolTipBox();
        QCOMPARE(shown(box), !text.isEmpty());
        if (text.isEmpty())
            return;
        // The height is 20 whatever the text; only the width follows it.
        QCOMPARE(box->size(), QSize(width, 20));
        const QPoint at = f.toForm(p);
        // In open space the box sits 16 px right of and 18 px below the pointer, in form
        // coordinates.
        QCOMPARE(box->pos(), at + QPoint(16, 18));
        QCOMPARE(box->parentWidget(), &f.form);
        // The box belongs to the form and lets mouse events through, so it never takes the pointer
        // from the grid beneath it.
        QVERIFY(box->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // Pointer positions inside the grid's cell area, relative to its corner.
    void tooltipFlipsNearEdges_data()
    {
        // Points are viewport coordinates inside a 580 x 380 grid on a 600 x 400 form.
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("flipX");
        QTest::addColumn<bool>("flipY");
        QTest::addRow("open space") << QPoint(100, 50) << false << false;
        QTest::addRow("right edge") << QPoint(540, 50) << true << false;
        QTest::addRow("bottom edge") << QPoint(100, 340) << false << true;
        QTest::addRow("bottom right") << QPoint(540, 340) << true << true;
    }

    void tooltipFlipsNearEdges()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, flipX);
        QFETCH(bool, flipY);
        GridForm f;
        // ShowToolTip takes viewport coordinates directly, with no mouse event involved.
        f.tip->ShowToolTip(QStringLiteral("Edit"), pointer.x(), pointer.y());
        const QPoint at = f.toForm(pointer);
        const QWidget *box = f.tip->ToolTipBox();
        // Pointer x 540 maps to form x 550. Unflipped, the 44-px box would start at 566 and pass
        // the form's 600-px edge, so instead it ends 12 px short of that edge: 600 - 44 - 12 =
        // 544.
        QCOMPARE(box->x(), flipX ? 600 - 44 - 12 : at.x() + 16);
        // Flipped in y, the 20-px box ends 8 px above the pointer: for form y 350, it starts at
        // 350 - 28 = 322.
        QCOMPARE(box->y(), flipY ? at.y() - 20 - 8 : at.y() + 18);
        // Never outside the form's top left.
        f.tip->ShowToolTip(QStringLiteral("Edit"), -400, -400);
        // Both coordinates clamp at zero.
        QCOMPARE(box->pos(), QPoint(0, 0));
    }

    void tooltipHides()
    {
        GridForm f;
        // Column 10 maps to Edit and column 3 maps to nothing, so these two moves first show the
        // box and then hide it.
        f.move(f.cellCentre(0, 10));
        QVERIFY(shown(f.tip->ToolTipBox()));
        f.move(f.cellCentre(0, 3));
        QVERIFY(!shown(f.tip->ToolTipBox()));
        QVERIFY(f.tip->CurrentText().isEmpty());
        // Hiding the box also hides every shadow strip.
        for (QWidget *s : f.tip->ShadowRightRects() + f.tip->ShadowBottomRects())
            QVERIFY(!shown(s));

        f.move(f.cellCentre(0, 10));
        // Leaving the viewport hides the box even though no move reached an unmapped cell.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(f.grid->viewport(), &leave);
        QVERIFY(!shown(f.tip->ToolTipBox()));

        // Below the last row there is no cell.
        f.move(f.cellCentre(0, 10));
        // The box is shown again first, so the hiding here comes only from the empty area below
        // the rows.
        f.move(QPoint(f.cellCentre(0, 10).x(), f.grid->viewport()->height() - 2));
        QVERIFY(!shown(f.tip->ToolTipBox()));
    }

    void shadowStripsAndSwitch()
    {
        GridForm f;
        // Colours are compared as ARGB integers; here only shadow entries 0 and 3 are checked.
        const TSGToolTipStyle style = f.tip->Style();
        QCOMPARE(style.FillColor, 0xFFF9F9F9u);
        QCOMPARE(style.ShadowColors[0], 0xFF8E8E8Eu);
        QCOMPARE(style.ShadowColors[3], 0xFFF1F1F1u);
        QVERIFY(f.tip->ShadowEnabled());

        // Move Down gives a 77 x 20 box, the same width as in tooltipFollowsColumns.
        f.tip->ShowToolTip(QStringLiteral("Move Down"), 100, 50);
        const QRect box = f.tip->ToolTipBox()->geometry();
        const auto right = f.tip->ShadowRightRects();
        const auto bottom = f.tip->ShadowBottomRects();
        QCOMPARE(right.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(shown(right[i]) && shown(bottom[i]));
            // Right strip i is a 1-px column at box.x + 77 + i that starts i px lower. Strip 0
            // covers box.y + 4 to box.y + 20, so the strips step outward and down.
            QCOMPARE(right[i]->geometry(), QRect(box.x() + 77 + i, box.y() + 4 + i, 1, 17));
            // Bottom strip i is a 74-px row at box.y + 20 + i that starts at box.x + 4 + i. The
            // two sets meet at the corner without a separate piece.
            QCOMPARE(bottom[i]->geometry(), QRect(box.x() + 4 + i, box.y() + 20 + i, 74, 1));
        }
        QVERIFY(!shown(f.tip->ShadowCornerRect()));

        // The dark theme switches the shadow off at once.
        f.tip->SetShadowEnabled(false);
        // Switching the shadow off hides strips already on screen without waiting for a move.
        for (QWidget *s : right + bottom)
            QVERIFY(!shown(s));
        // A new ShowToolTip while the shadow is off shows the box but none of the strips.
        f.tip->ShowToolTip(QStringLiteral("Move Down"), 120, 50);
        QVERIFY(shown(f.tip->ToolTipBox()));
        for (QWidget *s : right + bottom)
            QVERIFY(!shown(s));

        // Back to light: the strips return with the next pointer move.
        f.tip->SetShadowEnabled(true);
        // Re-enabling shows nothing by itself; this move over Move Down lays out and shows the
        // same strip widgets again.
        f.move(f.cellCentre(2, 9));
        for (QWidget *s : right + bottom)
            QVERIFY(shown(s));
    }

    void tooltipOutlivesItsForm()
    {
        auto f = std::make_unique<GridForm>();
        // A QPointer goes null when the tooltip is deleted, so it can outlive both the form and
        // the tooltip.
        QPointer<TSGToolTip> tip = f->tip;
        f->move(f->cellCentre(0, 0));
        // The form owns the tooltip, so destroying the GridForm deletes it too.
        f.reset();
        QVERIFY(tip.isNull());

        // A tooltip deleted before its form takes its drawing with it.
        GridForm g;
        // After this only the grid is left as a direct child of the form. The box and strips the
        // tooltip placed on the form went with it.
        delete g.tip;
        const int before = g.form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size();
        QCOMPARE(before, 1); // the grid only
        // A move after the deletion must complete without touching the deleted tooltip.
        g.move(g.cellCentre(0, 0));
    }

    void wheelWalksRows_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("handled");
        // -1 means no row is selected. With no selection, at the first or last row, or with a zero
        // delta, the row stays put and handled is false, so the grid scrolls as usual.
        QTest::addRow("none selected, down") << -1 << -120 << -1 << false;
        QTest::addRow("none selected, up") << -1 << 120 << -1 << false;
        QTest::addRow("first, down") << 0 << -120 << 1 << true;
        QTest::addRow("middle, down") << 2 << -120 << 3 << true;
        QTest::addRow("before last, down") << 3 << -120 << 4 << true;
        QTest::addRow("last, down") << 4 << -120 << 4 << false;
        QTest::addRow("last, up") << 4 << 120 << 3 << true;
        QTest::addRow("second, up") << 1 << 120 << 0 << true;
        QTest::addRow("first, up") << 0 << 120 << 0 << false;
        QTest::addRow("horizontal wheel") << 2 << 0 << 2 << false;
    }

    void wheelWalksRows()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        QFETCH(bool, handled);
        GridForm f;
        InstallGridMouseWheel(f.grid);
        if (start >= 0)
            f.grid->selectRow(start);
        // selectRow also makes the row current, which is what the later checks read.
        QCOMPARE(f.grid->currentIndex().row(), start);
        // The return value is ignored here; handled is checked through GridMouseWheel below.
        f.wheel(delta);
        QCOMPARE(f.grid->currentIndex().row(), expected);
        // A move also selects the new row, not only makes it current.
        if (expected >= 0)
            QVERIFY(f.grid->selectionModel()->isRowSelected(expected, {}));

        // The same decision through the plain function.
        f.grid->setCurrentIndex(QModelIndex());
        // The first wheel moved the current row, so it is cleared and start is reselected before
        // GridMouseWheel decides from the same state.
        if (start >= 0)
            f.grid->selectRow(start);
        // GridMouseWheel makes the same decision and reports whether it took the event.
        QCOMPARE(GridMouseWheel(f.grid, delta), handled);
    }

    // At the ends, or with no selection, the grid scrolls as usual.
    void wheelScrollsAtTheEnds()
    {
        // With 60 rows in a 280 x 180 grid, the rows overflow and the vertical scrollbar has a
        // range.
        GridForm f(60, 300, 200);
        InstallGridMouseWheel(f.grid);
        QScrollBar *bar = f.grid->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);

        // With no row selected, the wheel falls through to scrolling and no row becomes current.
        f.wheel(-120);
        QVERIFY(bar->value() > 0);
        QCOMPARE(f.grid->currentIndex().row(), -1);

        // At the last row a downward notch cannot move the selection, so it scrolls instead and
        // row 59 stays current.
        f.grid->selectRow(59);
        bar->setValue(0);
        f.wheel(-120);
        QVERIFY(bar->value() > 0);
        QCOMPARE(f.grid->currentIndex().row(), 59);

        // Moving the selection scrolls the new row into view.
        f.grid->selectRow(10);
        // Scrolled to the bottom, row 9 starts out of view before the notch up.
        bar->setValue(bar->maximum());
        f.wheel(120);
        QCOMPARE(f.grid->currentIndex().row(), 9);
        QVERIFY(f.grid->viewport()->rect().intersects(f.grid->visualRect(f.grid->model()->index(9, 0))));
    }

    void columnRules_data()
    {
        QTest::addColumn<bool>("debts");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected");
        // Worked results: creditor clamps to 150..200 and rate always gives 52. Type goes from 0
        // to 94, balance from 500 to 120, the edit glyph from 35 to 20 and promotion from 400 to
        // 280. The row id has no rule and keeps 41; the one-off rules act on a five-column grid.
        QTest::addRow("creditor too wide") << true << 4 << 300 << 200;
        QTest::addRow("creditor too narrow") << true << 4 << 100 << 150;
        QTest::addRow("creditor within") << true << 4 << 170 << 170;
        QTest::addRow("rate wider") << true << 5 << 80 << 52;
        QTest::addRow("rate narrower") << true << 5 << 10 << 52;
        QTest::addRow("priority") << true << 2 << 70 << 56;
        QTest::addRow("type narrow") << true << 3 << 0 << 94;
        QTest::addRow("balance wide") << true << 6 << 500 << 120;
        QTest::addRow("payment within") << true << 7 << 100 << 100;
        QTest::addRow("edit glyph") << true << 10 << 35 << 20;
        QTest::addRow("promotion too wide") << true << 11 << 400 << 280;
        QTest::addRow("row id has no rule") << true << 1 << 41 << 41;
        QTest::addRow("one-off date") << false << 2 << 120 << 90;
        QTest::addRow("one-off amount") << false << 3 << 60 << 74;
        QTest::addRow("one-off delete") << false << 0 << 40 << 20;
    }

    void columnRules()
    {
        QFETCH(bool, debts);
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(int, expected);
        // The grid has no parent, so the unique_ptr owns it. Three rows are enough because the
        // rules act on widths only.
        const std::unique_ptr<QTableView> grid(bareGrid(3, debts ? TfDebts::ColumnCount : 5));
        InstallColumnWidthRules(grid.get(), debts ? DebtsColumnRules() : OneoffsColumnRules());
        // The rule runs on each width change, so reading back right away shows the clamped value.
        grid->setColumnWidth(column, width);
        QCOMPARE(grid->columnWidth(column), expected);
        // A drag of the header section goes through the same signal.
        grid->horizontalHeader()->resizeSection(column, width);
        QCOMPARE(grid->columnWidth(column), expected);
    }

    void columnRulesApplyOnInstall()
    {
        const std::unique_ptr<QTableView> grid(bareGrid(3, TfDebts::ColumnCount));
        for (int c = 0; c < TfDebts::ColumnCount; ++c)
            grid->setColumnWidth(c, 300);
        // Every column was set to 300 px, above each upper bound, so each lands on its maximum or
        // its fixed width. The row id is hidden before install and stays hidden after it.
        grid->setColumnHidden(TfDebts::colRowID, true);
        InstallColumnWidthRules(grid.get(), DebtsColumnRules());
        // Index 1, the row id, is skipped. Type, balance and payment cap at 120, creditor at 200
        // and promotion at 280.
        const int expected[] = {20, 0, 56, 120, 200, 52, 120, 120, 20, 20, 20, 280};
        for (int c = 0; c < TfDebts::ColumnCount; ++c)
            if (c != TfDebts::colRowID)
                QCOMPARE(grid->columnWidth(c), expected[c]);
        QVERIFY(grid->isColumnHidden(TfDebts::colRowID));
        // The rate column cannot be dragged at all.
        QCOMPARE(grid->horizontalHeader()->sectionResizeMode(TfDebts::colAPR), QHeaderView::Fixed);
        // Creditor stays draggable; only its width is corrected after each drag.
        QCOMPARE(grid->horizontalHeader()->sectionResizeMode(TfDebts::colCreditorName), QHeaderView::Interactive);
    }

    void debtsTablesUseThePanelsColumns()
    {
        using D = TfDebts;
        const QList<TColumnWidth> shrunk = DebtsShrunkWidths();
        // Gives -1 for a column with no entry; the row id has none in the shrunk list.
        auto widthOf = [](const QList<TColumnWidth> &list, int column) {
            for (const TColumnWidth &w : list)
                if (w.Column == column)
                    return w.Width;
            return -1;
        };
        QCOMPARE(widthOf(shrunk, D::colCreditorName), 150);
        QCOMPARE(widthOf(shrunk, D::colAPR), 52);
        QCOMPARE(widthOf(shrunk, D::colPriority), 56);
        QCOMPARE(widthOf(DebtsExpandedWidths(), D::colDebtType), 120);
        QCOMPARE(widthOf(DebtsExpandedWidths(), D::colMoveDown), 20);
        QCOMPARE(widthOf(shrunk, D::colRowID), -1);
    }

    void headerMenu()
    {
        GridForm f;
        InstallColumnWidthRules(f.grid, DebtsColumnRules());
        // The popup builds its two-item menu at construction; InitializeDebtGridHeaderPopup then
        // hooks the header.
        TDebtGridHeaderPopup popup(f.grid, &f.form);
        QMenu *menu = popup.FGridHeaderPopupMenu;
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("Expand All Columns"));
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("Shrink All Columns"));
        QVERIFY(!menu->actions()[0]->icon().isNull());
        popup.InitializeDebtGridHeaderPopup();
        // One header is hooked: the grid's horizontal header.
        QCOMPARE(popup.HeaderControlsHooked(), 1);

        // A right click in the cells does not open it.
        QContextMenuEvent inCells(QContextMenuEvent::Mouse, f.cellCentre(1, 3), f.grid->viewport()->mapToGlobal(f.cellCentre(1, 3)));
        // A right click on the cells reaches the viewport, which the popup does not hook.
        QCoreApplication::sendEvent(f.grid->viewport(), &inCells);
        QVERIFY(!menu->isVisible());

        QWidget *headerArea = f.grid->horizontalHeader()->viewport();
        const QPoint at(30, 5);
        // The point is in the header viewport's own coordinates, 30 px across inside the first
        // sections.
        QContextMenuEvent inHeader(QContextMenuEvent::Mouse, at, headerArea->mapToGlobal(at));
        QCoreApplication::sendEvent(headerArea, &inHeader);
        QVERIFY(menu->isVisible());
        // The popup records the global position at which the menu opened.
        QCOMPARE(popup.LastPopupPos(), headerArea->mapToGlobal(at));
        menu->close();

        // Expand sets creditor to 200 and balance to 120, the upper ends of their rules.
        menu->actions()[0]->trigger();
        QCOMPARE(f.grid->columnWidth(TfDebts::colCreditorName), 200);
        QCOMPARE(f.grid->columnWidth(TfDebts::colBalance), 120);
        menu->actions()[1]->trigger();
        // -1 marks the row id and the promotion, skipped here. The promotion is checked against
        // its text width below.
        const int start[] = {20, -1, 56, 94, 150, 52, 90, 90, 20, 20, 20, -1};
        for (int c = 0; c < TfDebts::ColumnCount; ++c)
            if (start[c] >= 0)
                QCOMPARE(f.grid->columnWidth(c), start[c]);
        // The promotion starts wide enough for its longest text in this font.
        QCOMPARE(f.grid->columnWidth(TfDebts::colPromotion),
                 qMax(190, CellTextWidth(f.grid, QStringLiteral("00.00 % to 00/0000, deferred"))));
    }

    void headerMenuRehooksOneTurnLater()
    {
        auto f = std::make_unique<GridForm>();
        // There is no parent form, and the popup on the stack outlives the grid.
        TDebtGridHeaderPopup popup(f->grid, nullptr);
        popup.InitializeDebtGridHeaderPopup();
        QHeaderView *header = f->grid->horizontalHeader();
        // Resetting the policy stands for anything that undoes the hook.
        header->setContextMenuPolicy(Qt::DefaultContextMenu);
        // The rehook is queued, so the policy does not change until the event loop turns.
        popup.RehookDebtGridHeaderPopup();
        QCOMPARE(header->contextMenuPolicy(), Qt::DefaultContextMenu);
        // qWait(0) processes pending events once, which runs the queued rehook.
        QTest::qWait(0);
        QCOMPARE(header->contextMenuPolicy(), Qt::CustomContextMenu);

        // A rehook queued for a grid that is gone does nothing.
        popup.RehookDebtGridHeaderPopup();
        // The grid is destroyed before the queued rehook can run.
        f.reset();
        QTest::qWait(0);
        // The count keeps the earlier hook until re-initialised. Initialising again recounts the
        // live headers and finds none.
        QCOMPARE(popup.HeaderControlsHooked(), 1);
        popup.InitializeDebtGridHeaderPopup();
        QCOMPARE(popup.HeaderControlsHooked(), 0);
    }

private:
    std::unique_ptr<TdmImages> images;
};

QTEST_MAIN(TstGridHelpers)
#include "tst_gridhelpers.moc"
