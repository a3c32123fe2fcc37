/*
 * Lays out and paints four QPainter charts: a donut of slices with labels, a bar chart with a
 * value axis, a line chart of two balance series over months, and a progress chart of plan,
 * recorded and forecast balances with a marker for the current month. Each Paint function first
 * calls its Layout function, which works out every rectangle, font and polyline into a layout
 * struct, and then only draws what that struct holds. Texts that do not fit shrink in half-point
 * steps through shrunk and resized, never below kFloorPt unless a caller passes a lower floor.
 * ValueAxis and NiceAxisStep give the value axes. The two month charts share chartTitle,
 * layoutAxes and paintAxes, which rely on the layout's xOf and yOf, and they divide cents by 100
 * to get whole units.
 */
#include "reports/ChartPainter.h"

#include "base/DisplayLocale.h"
#include "reports/ReportFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Texts shrink no further than this (points); below it they stop being
// readable on paper or screen.
constexpr double kFloorPt = 6;

// Maps NaN, infinities, zero and negatives to 0, so such items take no share of a donut: shown(-5)
// is 0 and shown(12.5) is 12.5.
double shown(double v)
{
    return std::isfinite(v) && v > 0 ? v : 0;
}

// Chart fonts come either in points (the page) or in pixels (the reports).
double sizePt(const QFont &f)
{
    // Qt reports a point size of -1 for a font set in pixels, so the pixel size is converted
    // instead, with 0.75 points per pixel: a 16-pixel font counts as 12 points.
    return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
}

// Keeps the unit the font was given in. A pixel size is rounded and never drops below 1, so 9
// points becomes 12 pixels.
QFont resized(QFont f, double pt)
{
    if (f.pointSizeF() > 0)
        f.setPointSizeF(pt);
    else
        f.setPixelSize(std::max(1, int(std::lround(pt / 0.75))));
    return f;
}

// `f` made smaller in half-point steps until `tooWide` says it fits or the
// floor is reached.
template <typename TooWide>
QFont shrunk(QFont f, double floorPt, TooWide tooWide)
{
    // Shrinks only while the next step stays at or above the floor; the 1e-9 keeps rounding from
    // stopping a step early. From 8 points with floor 6 it tries 7.5, 7, 6.5 and 6, then stops.
    // The result can still be too wide.
    while (tooWide(f) && sizePt(f) - 0.5 >= floorPt - 1e-9)
        f = resized(f, sizePt(f) - 0.5);
    return f;
}

// The widest advance among `texts`, or 0 for an empty list.
double widest(const QFont &f, const std::vector<QString> &texts)
{
    const QFontMetricsF fm(f);
    double w = 0;
    for (const QString &t : texts)
        w = std::max(w, fm.horizontalAdvance(t));
    return w;
}

// Angle of `p` around `c` in degrees, counter-clockwise from 3 o'clock, in [0, 360).
double angleOf(const QPointF &c, const QPointF &p)
{
    // Screen y grows downwards, so the y difference is taken from the centre to the point. That
    // makes angles run counter-clockwise, as QPainterPath arcs do: a point straight above the
    // centre gives 90.
    const double a = std::atan2(c.y() - p.y(), p.x() - c.x()) * 180 / M_PI;
    // atan2 gives (-180, 180] degrees; negatives are moved up by a full turn.
    return a < 0 ? a + 360 : a;
}

bool angleWithin(double a, double start, double span)
{
    // fmod keeps the sign of its first argument, hence the second fmod after adding 360. For a =
    // 10 and start = 350: fmod(-340, 360) is -340, plus 360 is 20, so the angle lies 20 degrees
    // into the sector.
    const double d = std::fmod(std::fmod(a - start, 360.0) + 360.0, 360.0);
    return d <= span;
}

// The shortest distance from `c` to the rectangle, 0 when `c` lies inside it. Along each axis at
// most one of the two gaps is positive.
double distanceToRect(const QPointF &c, const QRectF &r)
{
    const double dx = std::max({r.left() - c.x(), 0.0, c.x() - r.right()});
    const double dy = std::max({r.top() - c.y(), 0.0, c.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// The point of a rectangle farthest from any point is always one of its corners, so checking the
// four corners is enough.
double farthestCorner(const QPointF &c, const QRectF &r)
{
    double d = 0;
    for (const QPointF &q : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        d = std::max(d, std::hypot(q.x() - c.x(), q.y() - c.y()));
    return d;
}

// Whether `r` lies within the ring sector from `start` over `span` degrees,
// `margin` clear of its edges.
bool withinSector(const QPointF &c, double inner, double outer, double start, double span, const QRectF &r,
                  double margin)
{
    // A full ring has no straight edges, so only the hole and the outer rim are checked.
    if (span >= 360 - 1e-9)
        return distanceToRect(c, r) >= inner + margin && farthestCorner(c, r) <= outer - margin;
    // The rectangle's nearest point must clear the hole, and its farthest corner must stay inside
    // the rim, each by `margin`.
    if (distanceToRect(c, r) < inner + margin || farthestCorner(c, r) > outer - margin)
        return false;
    // The sector's straight edges: every point of the rectangle's outline
    // lies within the angles (sampled densely enough for label sizes).
    const int steps = 8;
    // t runs from 0 to 1 in eighths, so each edge is tested at 9 points, 36 in all, with the
    // corners tested twice.
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const QPointF pts[4] = {{r.left() + t * r.width(), r.top()}, {r.left() + t * r.width(), r.bottom()},
                                {r.left(), r.top() + t * r.height()}, {r.right(), r.top() + t * r.height()}};
        for (const QPointF &q : pts) {
            // Room for the outline between neighbouring slices.
            const double slack = std::asin(std::min(1.0, margin / std::max(1.0, std::hypot(q.x() - c.x(), q.y() - c.y()))))
                                 * 180 / M_PI;
            // The point must stay inside the sector when turned by the slack either way, so the
            // label keeps `margin` from both straight edges.
            if (!angleWithin(angleOf(c, q) - slack, start, span) || !angleWithin(angleOf(c, q) + slack, start, span))
                return false;
        }
    }
    return true;
}

// One attempt at a donut layout. `wanted` counts the slices that have a non-empty label and
// `placed` those whose label found a place; LayoutDonut compares attempts by `placed`.
struct DonutTry {
    TDonutLayout layout;
    int placed = 0, wanted = 0;
};

// First builds the slices, then places each label inside its slice or else beside the ring. A
// label with no free place is left out rather than drawn over another.
DonutTry layoutDonutAt(const QRectF &area, const std::vector<TChartItem> &items, const TDonutStyle &style,
                       double outer, double total, const QFont &font)
{
    DonutTry t;
    TDonutLayout &L = t.layout;
    L.centre = area.center();
    L.outer = outer;
    // The hole ratio is clamped to [0, 0.95], so the ring always keeps some width.
    L.inner = outer * std::clamp(style.holeRatio, 0.0, 0.95);
    const QPointF c = L.centre;
    const QFontMetricsF fm(font);
    const double margin = style.outlineWidth;
    double angle = style.startAngle;
    std::vector<QRectF> taken;
    // Items with nothing to show get no slice, so each slice keeps its item index for its colour
    // and label.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double v = shown(items[i].value);
        if (v <= 0)
            continue;
        // Spans are proportional to value and follow each other counter-clockwise from the start
        // angle: with a total of 200, a value of 50 spans 90 degrees.
        const double span = 360.0 * v / total;
        L.slices.push_back({int(i), angle, span});
        angle += span;
    }
    for (const TDonutLayout::Slice &s : L.slices) {
        const QString &text = items[std::size_t(s.item)].label;
        if (text.isEmpty())
            continue;
        // Only labelled slices count towards `wanted`, so unlabelled ones never make LayoutDonut
        // retry.
        ++t.wanted;
        // Two units wider than the text, as padding.
        const QSizeF size(fm.horizontalAdvance(text) + 2, fm.height());
        // Centred in the slice where it fits, else where the ring runs
        // more along the text (a wide label in a slice at 3 o'clock fits
        // better nearer 6).
        auto at = [&](double fraction, double radius) {
            // `fraction` sets the angle within the slice and `radius` the position between hole
            // and rim; the box is centred on that point.
            const double a = (s.start + s.span * fraction) * M_PI / 180.0;
            const QPointF p = c + QPointF(std::cos(a), -std::sin(a)) * (L.inner + (L.outer - L.inner) * radius);
            return QRectF(p - QPointF(size.width() / 2, size.height() / 2), size);
        };
        QRectF box;
        bool within = false;
        // The middle of the slice first, then further out on alternate sides, each at mid-ring,
        // then nearer the hole, then nearer the rim: up to 21 tries.
        for (double fraction : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8}) {
            for (double radius : {0.5, 0.4, 0.6}) {
                box = at(fraction, radius);
                within = withinSector(c, L.inner, L.outer, s.start, s.span, box, margin);
                if (within)
                    break;
            }
            if (within)
                break;
        }
        // The direction of the slice's middle, with y negated for the screen, as in angleOf.
        const double mid = (s.start + s.span / 2) * M_PI / 180.0;
        const QPointF dir(std::cos(mid), -std::sin(mid));
        TDonutLabel label;
        label.slice = s.item;
        if (within) {
            label.text = {text, box, font, Qt::AlignCenter};
        } else {
            // Beside the ring, on the side its slice points to, joined by a
            // short leader.
            const QPointF from = c + dir * L.outer;
            // The leader runs 10 units past the rim before the label starts.
            QPointF to = c + dir * (L.outer + 10);
            auto place = [&] {
                // A label on the right starts 2 units past the leader's end; one on the left ends
                // 2 units before it.
                return dir.x() >= 0 ? QRectF(QPointF(to.x() + 2, to.y() - size.height() / 2), size)
                                    : QRectF(QPointF(to.x() - 2 - size.width(), to.y() - size.height() / 2), size);
            };
            box = place();
            // Pushes the box outwards 2 units at a time, at most 40 times, because a box whose
            // corner points back at the centre can still reach the ring.
            for (int k = 0; k < 40 && distanceToRect(c, box) < L.outer + margin + 1; ++k) {
                to += dir * 2;
                box = place();
            }
            // Out of the way of labels already placed: further along the
            // side it points to, or else sideways.
            auto free = [&](const QRectF &b) {
                // A place is free when it lies within `area`, clears the ring by `margin` and
                // overlaps no label already placed, inside or beside the ring.
                return area.contains(b) && distanceToRect(c, b) >= L.outer + margin
                       && std::none_of(taken.begin(), taken.end(), [&](const QRectF &o) { return o.intersects(b); });
            };
            std::vector<QRectF> tries{box};
            // A breadth-first search: each blocked candidate adds two moves, past the first label
            // it hits vertically (in the direction the slice points) and 4 units past it sideways.
            // Candidates that overlap nothing but fail for other reasons add none; after 40 the
            // search stops.
            for (std::size_t k = 0; k < tries.size() && k < 40 && !free(tries[k]); ++k) {
                const QRectF b = tries[k];
                const auto hit = std::find_if(taken.begin(), taken.end(), [&](const QRectF &o) { return o.intersects(b); });
                if (hit == taken.end())
                    continue;
                // Down past the other label's bottom when the slice points downwards, else up past
                // its top, with 1 unit to spare.
                tries.push_back(b.translated(0, dir.y() >= 0 ? hit->bottom() + 1 - b.top() : hit->top() - 1 - b.bottom()));
                tries.push_back(b.translated(dir.x() >= 0 ? hit->right() + 4 - b.left() : hit->left() - 4 - b.right(), 0));
            }
            // The first free candidate overall, which may be one added to the list but not yet
            // looked at.
            const auto found = std::find_if(tries.begin(), tries.end(), free);
            // With no free place the label is dropped: it is neither counted as placed nor kept
            // out of the way of later labels.
            if (found == tries.end())
                continue;
            box = *found;
            label.outside = true;
            label.leaderFrom = from;
            // The leader ends at the label's edge nearest the ring, halfway down the label.
            label.leaderTo = QPointF(dir.x() >= 0 ? box.left() : box.right(), box.center().y());
            label.text = {text, box, font, Qt::AlignCenter};
        }
        // Labels inside the ring are also recorded, so labels beside it avoid them as well.
        taken.push_back(box);
        L.labels.push_back(label);
        ++t.placed;
    }
    return t;
}

} // namespace

QString FormatThousands(double value)
{
    return FormatNumber(value, 0);
}

// Rounds range/ticks up to 1, 2 or 5 times a power of ten. For range 730 and 4 ticks: raw 182.5,
// mag 100, f 1.825, giving 200. A range that is not positive (NaN included, as the comparison is
// then false), not finite, or fewer than 1 tick give 1.
double NiceAxisStep(double range, int ticks)
{
    if (!(range > 0) || !std::isfinite(range) || ticks < 1)
        return 1;
    const double raw = range / ticks;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * mag;
}

std::vector<double> TValueAxis::ticks() const
{
    std::vector<double> v;
    // The count is rounded, so floating-point error in (top - bottom) / step neither drops nor
    // adds the top tick.
    const double n = std::round((top - bottom) / step);
    // At most 1001 ticks, whatever the range and step.
    for (int i = 0; i <= n && i <= 1000; ++i)
        v.push_back(bottom + i * step);
    return v;
}

TValueAxis ValueAxis(double lo, double hi)
{
    // Far beyond any amount, but the range stays finite.
    constexpr double kLimit = 1e300;
    // The range always includes 0, and values that are not finite count as 0. Clamping to ±1e300
    // keeps hi - lo finite.
    lo = std::isfinite(lo) ? std::clamp(std::min(lo, 0.0), -kLimit, 0.0) : 0;
    hi = std::isfinite(hi) ? std::clamp(std::max(hi, 0.0), 0.0, kLimit) : 0;
    TValueAxis a;
    // The step is at least 1, so ticks are whole units. With lo = hi = 0 the range counts as 1;
    // NiceAxisStep(1, 4) gives 0.5, raised to 1.
    a.step = std::max(1.0, NiceAxisStep(hi - lo > 0 ? hi - lo : 1, 4));
    // The top rounds up to a step, plus one more step when hi lies exactly on a step, so the
    // tallest value never touches the top. With step 200: hi 730 gives 800, and hi 600 also gives
    // 800.
    a.top = std::ceil(hi / a.step) * a.step + (hi > 0 && std::fmod(hi, a.step) == 0 ? a.step : 0);
    a.bottom = std::floor(lo / a.step) * a.step;
    // With lo = hi = 0, top and bottom would both be 0; the axis then runs from 0 to 1.
    if (!(a.top > a.bottom))
        a.top = a.bottom + a.step;
    return a;
}

TDonutLayout LayoutDonut(const QRectF &area, const std::vector<TChartItem> &slices, const TDonutStyle &style)
{
    // Half the shorter side, less the outline width, so the stroked rim stays within `area`.
    const double outer0 = std::min(area.width(), area.height()) / 2 - style.outlineWidth;
    double total = 0;
    for (const auto &s : slices)
        total += shown(s.value);
    // Without room or any positive value the layout has no slices; PaintDonut draws a grey ring
    // for that whenever the radius is still positive.
    if (outer0 <= 0 || total <= 0) {
        TDonutLayout L;
        L.centre = area.center();
        L.outer = std::max(0.0, outer0);
        L.inner = L.outer * std::clamp(style.holeRatio, 0.0, 0.95);
        return L;
    }
    // The full-size ring unless a label beside it needs room: then the
    // ring gives up to a quarter of its radius, and then the labels a
    // quarter of their size.
    DonutTry best = layoutDonutAt(area, slices, style, outer0, total, style.labelFont);
    double outer = outer0;
    // Shrinks the ring by 2 units down to three quarters of its size while labels are missing, and
    // keeps an attempt only if it places more. From 100 the radius goes down to 76. When the
    // search ends early, `outer` is the radius of the best attempt; otherwise it is the smallest
    // tried.
    for (; best.placed < best.wanted && outer - 2 >= outer0 * 0.75;) {
        outer -= 2;
        DonutTry t = layoutDonutAt(area, slices, style, outer, total, style.labelFont);
        if (t.placed > best.placed)
            best = std::move(t);
    }
    // Fonts may shrink to three quarters of their size but not below kFloorPt: 10 points may go
    // down to 7.5, and 7 points only to 6.
    const double smallest = std::max(kFloorPt, sizePt(style.labelFont) * 0.75);
    for (double pt = sizePt(style.labelFont) - 0.5; best.placed < best.wanted && pt >= smallest; pt -= 0.5) {
        // Each attempt resizes the original label font, at the radius the previous search ended
        // on.
        DonutTry t = layoutDonutAt(area, slices, style, outer, total, resized(style.labelFont, pt));
        if (t.placed > best.placed)
            best = std::move(t);
    }
    return best.layout;
}

void PaintDonut(QPainter &p, const QRectF &area, const std::vector<TChartItem> &slices, const TDonutStyle &style)
{
    // The layout is computed again here, so painting needs only the data and style.
    const TDonutLayout L = LayoutDonut(area, slices, style);
    if (L.outer <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = L.centre;
    const QRectF outerRect(c.x() - L.outer, c.y() - L.outer, 2 * L.outer, 2 * L.outer);
    const QRectF innerRect(c.x() - L.inner, c.y() - L.inner, 2 * L.inner, 2 * L.inner);

    QPen pen(style.outline, style.outlineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // A grey ring when nothing has a positive value. QPainterPath's default odd-even fill leaves
    // the inner circle of the path unfilled.
    if (L.slices.empty()) {
        QPainterPath ring;
        ring.addEllipse(outerRect);
        ring.addEllipse(innerRect);
        p.setBrush(QColor(0xD0, 0xD0, 0xD0));
        p.drawPath(ring);
        p.restore();
        return;
    }
    for (const TDonutLayout::Slice &s : L.slices) {
        QPainterPath path;
        // Starts on the rim, runs the outer arc counter-clockwise, and comes back along the hole's
        // arc with a negative span. arcTo joins the two arcs with a straight line, and closing the
        // path adds the other.
        path.arcMoveTo(outerRect, s.start);
        path.arcTo(outerRect, s.start, s.span);
        path.arcTo(innerRect, s.start + s.span, -s.span);
        path.closeSubpath();
        // The colour comes from the slice's item index, because items with nothing to show have no
        // slice.
        p.setBrush(slices[std::size_t(s.item)].color);
        p.drawPath(path);
    }
    // Labels last, so no slice paints over them. One beside the ring takes
    // its slice's colour: the label colour is meant for the ring.
    p.setBrush(Qt::NoBrush);
    for (const TDonutLabel &l : L.labels) {
        p.setFont(l.text.font);
        if (l.outside) {
            const QColor color = slices[std::size_t(l.slice)].color;
            p.setPen(QPen(color, 1));
            p.drawLine(l.leaderFrom, l.leaderTo);
            p.setPen(color);
        } else {
            p.setPen(style.labelColor);
        }
        // Outside labels take the slice colour set above; inside ones take labelColor.
        p.drawText(l.text.rect, l.text.flags, l.text.text);
    }
    p.restore();
}

// A layout for a given axis top is computed repeatedly below, until the names' height and the room
// for the value marks above the bars settle.
TBarChartLayout LayoutBarChart(const QRectF &area, const std::vector<TChartItem> &bars, const TBarChartStyle &style)
{
    const QFontMetricsF valueFm(style.valueFont);
    const int n = int(bars.size());
    std::vector<double> values;
    std::vector<QString> markTexts;
    double lo = 0, hi = 0;
    for (const auto &b : bars) {
        // Values that are not finite count as 0. lo and hi start at 0, so the axis always includes
        // 0.
        const double v = std::isfinite(b.value) ? b.value : 0;
        values.push_back(v);
        markTexts.push_back(FormatThousands(v));
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }

    TChartText title;
    QRectF rest = area;
    if (!style.title.isEmpty()) {
        const QFont f = shrunk(style.titleFont, kFloorPt, [&](const QFont &f) {
            return QFontMetricsF(f).horizontalAdvance(style.title) > rest.width();
        });
        // The title's row height comes from the unshrunk title font, so the space above the plot
        // stays the same when the title shrinks.
        const double h = QFontMetricsF(style.titleFont).height();
        title = {style.title, QRectF(rest.left(), rest.top(), rest.width(), h), f, Qt::AlignCenter};
        rest.setTop(rest.top() + h + 4);
    }
    // Only the top of this axis changes between rounds; its step and bottom stay.
    const TValueAxis axis0 = ValueAxis(lo, hi);

    // Laid out for a given axis top and height of the bar names. Their
    // height sets the plot's, the plot's the axis top (the tallest bar's
    // mark needs room under it), whose labels set the plot's width and so
    // the room for the names: the caller goes round until it settles.
    auto layoutFor = [&](double top, double namesHeight, double &namesNeeded) {
        TBarChartLayout L;
        L.title = title;
        L.axis = axis0;
        L.axis.top = top;
        // Half a value-font line down, so the top tick label, centred on the plot's top edge,
        // stays within `rest`.
        const double plotTop = rest.top() + valueFm.height() / 2;
        // The plot leaves room below for the names plus 6 units, and never gets less than 1 unit
        // of height.
        const double plotHeight = std::max(1.0, rest.height() - namesHeight - 6 - valueFm.height() / 2);

        std::vector<QString> tickTexts;
        const std::vector<double> ticks = L.axis.ticks();
        for (double v : ticks)
            tickTexts.push_back(FormatThousands(v));
        // Billions would leave the bars no room: the axis labels give way
        // first, down to the floor, and further while the marks, already at
        // the floor, are still wider than their bars' slots.
        const double markFloor = std::min(kFloorPt, sizePt(style.valueFont));
        // Tick labels may take up to 40% of the width before they shrink.
        QFont tickFont = shrunk(style.valueFont, kFloorPt, [&](const QFont &f) {
            return widest(f, tickTexts) > rest.width() * 0.4;
        });
        double slot = 0;
        QFont markFont;
        // Each round places the plot to the right of the tick labels, shrinks the value marks
        // towards their bar's slot, and stops once they fit. If they still do not fit, the tick
        // font loses half a point to widen the plot, unless that would take it below markFloor.
        for (;;) {
            const double axisWidth = widest(tickFont, tickTexts);
            L.plot = QRectF(rest.left() + axisWidth + 8, plotTop, std::max(1.0, rest.width() - axisWidth - 12),
                            plotHeight);
            // One slot per bar; with no bars the slot is the whole plot width.
            slot = n > 0 ? L.plot.width() / n : L.plot.width();
            markFont = shrunk(style.valueFont, markFloor, [&](const QFont &f) { return widest(f, markTexts) > slot - 6; });
            if (widest(markFont, markTexts) <= slot - 6 || sizePt(tickFont) - 0.5 < markFloor - 1e-9)
                break;
            tickFont = resized(tickFont, sizePt(tickFont) - 0.5);
        }
        const QFontMetricsF tickFm(tickFont);
        const double axisWidth = widest(tickFont, tickTexts);
        const QRectF &plot = L.plot;
        const double span = L.axis.top - L.axis.bottom;
        // Axis bottom maps to the plot's bottom edge and axis top to its top edge.
        auto yOf = [&](double v) { return plot.bottom() - (v - L.axis.bottom) / span * plot.height(); };
        for (std::size_t i = 0; i < ticks.size(); ++i)
            L.tickLabels.push_back({tickTexts[i],
                                    QRectF(rest.left(), yOf(ticks[i]) - tickFm.height() / 2, axisWidth + 2, tickFm.height()),
                                    tickFont, int(Qt::AlignRight | Qt::AlignVCenter)});

        // Bar names keep their font where they can: on one line, else
        // wrapped at blanks; a name that would really break in two is drawn
        // a little smaller on one line instead where that fits, and
        // otherwise wrapped and smaller, so neighbours on a narrow chart
        // never run together.
        const double room = std::max(1.0, slot - 6);
        // The largest width and height that any bar name needs at this font, flags and width. The
        // height starts at one line, so without bars it is one line.
        auto namesSize = [&](const QFont &f, int flags, double width) {
            const QFontMetricsF fm(f);
            QSizeF size(0, fm.height());
            for (const auto &b : bars) {
                const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e4), flags | Qt::AlignHCenter, b.label);
                size = size.expandedTo(r.size());
            }
            return size;
        };
        QFont nameFont = style.axisLabelFont;
        int nameFlags = 0;
        // The names do not fit on one line at their own font.
        if (namesSize(nameFont, 0, room).width() > room) {
            nameFlags = Qt::TextWordWrap;
            const bool wrapFits = namesSize(nameFont, nameFlags, room).width() <= room;
            // Drawn in the whole slot, a wrapped name may still take one line.
            const bool breaks = namesSize(nameFont, 0, slot).width() > slot;
            // A one-line font that may shrink to three quarters of the font's size, but not below
            // the floor.
            const QFont oneLine = shrunk(nameFont, std::max(kFloorPt, sizePt(nameFont) * 0.75),
                                         [&](const QFont &f) { return namesSize(f, 0, room).width() > room; });
            // The smaller one-line font is used when wrapping leaves some word too wide, or really
            // breaks a name, provided it fits. Otherwise the names wrap at their own font, and
            // only shrink when they still do not fit.
            if ((!wrapFits || breaks) && namesSize(oneLine, 0, room).width() <= room) {
                nameFont = oneLine;
                nameFlags = 0;
            } else if (!wrapFits) {
                nameFont = shrunk(nameFont, kFloorPt,
                                  [&](const QFont &f) { return namesSize(f, nameFlags, room).width() > room; });
            }
        }
        // Passed back to the caller, which grows the room for the names and lays out again.
        namesNeeded = namesSize(nameFont, nameFlags, room).height();

        for (int i = 0; i < n; ++i) {
            const double v = values[std::size_t(i)];
            // Each bar takes the middle 70% of its slot, leaving 15% on either side.
            const double x = plot.left() + slot * i + slot * 0.15;
            // From the zero line up to a positive value, or down to a negative one: v = -200 gives
            // a bar from yOf(0) to yOf(-200).
            L.bars.push_back(QRectF(QPointF(x, yOf(std::max(v, 0.0))), QPointF(x + slot * 0.7, yOf(std::min(v, 0.0)))));
            // A name gets its whole slot and reaches down to the bottom of `rest`, and at least to
            // the height the names need.
            L.names.push_back({bars[std::size_t(i)].label,
                               QRectF(plot.left() + slot * i, plot.bottom() + 4, slot,
                                      std::max(namesNeeded, rest.bottom() - plot.bottom() - 4)),
                               nameFont, int(Qt::AlignHCenter | Qt::AlignTop) | nameFlags});
        }

        // Marks wider than their bar's slot (millions on a narrow chart) get
        // a smaller font; if even the floor is too wide, they keep it and
        // stand clear of the axis, the edge and each other instead.
        const double markSpan = rest.right() - (plot.left() + 3);
        // Only a mark wider than that span shrinks further, down to 1 point; otherwise the marks
        // keep the font chosen above, even when wider than their slot.
        markFont = shrunk(markFont, 1, [&](const QFont &f) { return widest(f, markTexts) + 2 > markSpan; });
        const QFontMetricsF markFm(markFont);
        for (int i = 0; i < n; ++i) {
            const QRectF &bar = L.bars[std::size_t(i)];
            const double w = markFm.horizontalAdvance(markTexts[std::size_t(i)]) + 2, h = markFm.height();
            // Centred 2 units above the bar's top; for a negative bar that top is the zero line.
            QRectF r(bar.center().x() - w / 2, bar.top() - 2 - h, w, h);
            if (r.right() > rest.right())
                r.moveRight(rest.right());
            // Applied after the right-edge check, so at the left edge this position takes
            // precedence.
            if (r.left() < plot.left() + 3)
                r.moveLeft(plot.left() + 3);
            // Up past any other bar or mark it would cover.
            for (int k = 0; k < 4 * n + 4; ++k) {
                bool moved = false;
                auto clear = [&](const QRectF &o) {
                    if (o.intersects(r) && o.top() - 2 < r.bottom()) {
                        r.moveBottom(o.top() - 2);
                        moved = true;
                    }
                };
                for (int j = 0; j < n; ++j)
                    if (j != i)
                        clear(L.bars[std::size_t(j)]);
                for (const TChartText &m : L.marks)
                    clear(m.rect);
                if (!moved)
                    break;
            }
            L.marks.push_back({markTexts[std::size_t(i)], r, markFont, int(Qt::AlignHCenter | Qt::AlignBottom)});
        }
        return L;
    };

    const double step = axis0.step;
    double top = axis0.top, namesHeight = QFontMetricsF(style.axisLabelFont).height(), needed = namesHeight;
    int raises = 0;
    TBarChartLayout L;
    for (int round = 0; round < 30; ++round) {
        L = layoutFor(top, namesHeight, needed);
        // For up to 6 rounds the names' room grows to what they need and the layout repeats; the
        // room never shrinks.
        if (needed > namesHeight + 1e-6 && round < 6) {
            namesHeight = needed;
            continue;
        }
        // The marks fit when every mark's top is at least 2 units below the plot's top.
        const bool marksFit = std::all_of(L.marks.begin(), L.marks.end(),
                                          [&](const TChartText &m) { return m.rect.top() >= L.plot.top() + 2; });
        // Otherwise the axis top rises one step, so the bars get shorter and the marks gain room.
        // This stops after 20 raises, or when no value is positive, as marks over bars at or below
        // zero do not need room under the top. Each raise counts towards the 30 rounds.
        if (marksFit || hi <= 0 || raises >= 20)
            break;
        top += step;
        ++raises;
    }
    return L;
}

void PaintBarChart(QPainter &p, const QRectF &area, const std::vector<TChartItem> &bars, const TBarChartStyle &style)
{
    const TBarChartLayout L = LayoutBarChart(area, bars, style);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(style.textColor);
    if (!L.title.text.isEmpty()) {
        p.setFont(L.title.font);
        p.drawText(L.title.rect, L.title.flags, L.title.text);
    }

    const QRectF &plot = L.plot;
    const double span = L.axis.top - L.axis.bottom;
    auto yOf = [&](double v) { return plot.bottom() - (v - L.axis.bottom) / span * plot.height(); };
    p.setPen(QPen(style.axisColor, 1));
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    // The zero line; with an axis bottom of 0 it is the plot's bottom edge.
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    for (const TChartText &t : L.tickLabels) {
        const double y = t.rect.center().y();
        p.setPen(QPen(style.axisColor, 1));
        // A 4-unit tick left of the plot at each label's middle.
        p.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        p.setPen(style.textColor);
        p.setFont(t.font);
        p.drawText(t.rect, t.flags, t.text);
    }
    for (std::size_t i = 0; i < L.bars.size(); ++i) {
        p.setPen(QPen(style.barOutline, style.outlineWidth));
        // The layout makes one bar per item, in order, so `bars[i]` belongs to L.bars[i].
        p.setBrush(bars[i].color);
        p.drawRect(L.bars[i]);
    }
    p.setPen(style.textColor);
    // Marks and names are drawn after the bars, so no bar covers them.
    for (const std::vector<TChartText> *texts : {&L.marks, &L.names})
        for (const TChartText &t : *texts) {
            p.setFont(t.font);
            p.drawText(t.rect, t.flags, t.text);
        }
    p.restore();
}

namespace {

// Index of the month a series is paid off for good: the first from which
// nothing is owed; the last index when money is still owed there.
int endMonth(const std::vector<long long> &cents)
{
    // Drops the trailing entries at or below zero. {500, 300, 0, 0} gives 2, the first zero; {500,
    // 300} gives 1, the last index; {0, 0} gives 0. An empty series gives -1, and both callers
    // skip that case.
    int i = int(cents.size());
    while (i > 0 && cents[std::size_t(i - 1)] <= 0)
        --i;
    return i == int(cents.size()) ? i - 1 : i;
}

QString monthText(const QDate &start, int monthsAfter)
{
    // Without a valid start there is no month text, so a mark's text has no date.
    return start.isValid() ? DisplayLocale().toString(start.addMonths(monthsAfter), QStringLiteral("MMM yyyy"))
                           : QString();
}

// The time axis labelled every `step` months ("Jun 2026") or every `step`
// years at January ("2027").
struct TimeAxisKind {
    // Labels at years when set, else at months; `step` is how many years or months apart.
    bool years;
    int step;
};

// Whether a label at `r` would touch the line `line` (points left to right),
// `pad` around it.
bool crossesLine(const QPolygonF &line, const QRectF &r, double pad)
{
    // Relies on the points being sorted by x for the binary search. It starts one point before the
    // first point inside the padded box, so a segment entering from the left is also tested.
    const QRectF box = r.adjusted(-pad, -pad, pad, pad);
    const auto first = std::lower_bound(line.begin(), line.end(), box.left(),
                                        [](const QPointF &q, double x) { return q.x() < x; });
    auto i = first == line.begin() ? first : first - 1;
    for (; i != line.end() && i->x() <= box.right(); ++i) {
        const QPointF a = *i;
        // The last point pairs with itself and counts as a single point.
        const QPointF b = (i + 1 == line.end()) ? a : *(i + 1);
        const double x0 = std::max(box.left(), std::min(a.x(), b.x()));
        // The part of the segment's x range inside the box; segments beside it are skipped.
        const double x1 = std::min(box.right(), std::max(a.x(), b.x()));
        if (x0 > x1)
            continue;
        // A straight segment's y over [x0, x1] lies between its values at the ends; a vertical
        // segment uses the y range of its two points.
        auto yAt = [&](double x) { return b.x() == a.x() ? a.y() : a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()); };
        const double y0 = b.x() == a.x() ? std::min(a.y(), b.y()) : std::min(yAt(x0), yAt(x1));
        const double y1 = b.x() == a.x() ? std::max(a.y(), b.y()) : std::max(yAt(x0), yAt(x1));
        // True when that y range overlaps the padded box vertically.
        if (y1 >= box.top() && y0 <= box.bottom())
            return true;
    }
    return false;
}


// The value axis at the left of `rest` (whole units from 0 to above `hi`) and
// the time axis under the plot, from `start` over L.months; sets the plot.
template <typename Layout>
void layoutAxes(Layout &L, const QRectF &area, const QRectF &rest, double hi, const QDate &start, const QFont &font)
{
    // The value axis in whole units; billions give way to the plot first.
    L.axis = ValueAxis(0, hi);
    // The axis always starts at 0, as ValueAxis gets 0 for its low end.
    const std::vector<double> ticks = L.axis.ticks();
    std::vector<QString> tickTexts;
    for (double v : ticks)
        tickTexts.push_back(FormatThousands(v));
    // Tick labels may take up to 35% of the width before shrinking.
    const QFont axisFont = shrunk(font, kFloorPt, [&](const QFont &f) { return widest(f, tickTexts) > rest.width() * 0.35; });
    const QFontMetricsF afm(axisFont);
    const double ah = afm.height(), axisWidth = widest(axisFont, tickTexts);
    // The time labels start below the bottom value label's lower half.
    const double timeTop = ah / 2 + 3;
    // The plot starts 8 units right of the tick labels and leaves 10 on the right. It leaves half
    // a line above for the top label and, below, the gap plus one line for the time labels.
    L.plot = QRectF(rest.left() + axisWidth + 8, rest.top() + ah / 2, std::max(1.0, rest.width() - axisWidth - 8 - 10),
                    std::max(1.0, rest.height() - ah / 2 - timeTop - ah));
    const QRectF &plot = L.plot;

    // Every tick where they are far enough apart, else every second, third ...
    const int n = int(ticks.size());
    // Labels go at every tick, or every second, third and so on, until adjacent ones are a line
    // height plus 2 apart. A plot 100 high with 6 ticks has 20 between them: with a line height of
    // 14 every tick is labelled, with 25 every second.
    const double spacing = n > 1 ? plot.height() / (n - 1) : plot.height();
    int every = 1;
    while (every < n && spacing * every < ah + 2)
        ++every;
    for (int i = 0; i < n; i += every) {
        L.valueTicks.push_back(ticks[std::size_t(i)]);
        const double y = L.yOf(ticks[std::size_t(i)]);
        L.valueLabels.push_back({tickTexts[std::size_t(i)], QRectF(rest.left(), y - ah / 2, axisWidth + 2, ah), axisFont,
                                 int(Qt::AlignRight | Qt::AlignVCenter)});
    }

    // The time axis: the finest labelling whose labels stand apart, in months
    // for up to three years, else in years.
    if (start.isValid()) {
        // Months counted from year 0, so m % 12 == 0 is January.
        const int base = start.year() * 12 + start.month() - 1;
        // At least 8 units, or two spaces' width if that is more, between time labels.
        const double gap = std::max(8.0, afm.horizontalAdvance(QStringLiteral("  ")));
        auto tryKind = [&](const TimeAxisKind &kind, std::vector<int> &months, std::vector<TChartText> &labels) {
            months.clear();
            labels.clear();
            // Step 3 in months labels January, April, July and October; step 5 in years labels
            // Januaries of years divisible by 5. Month 0 and L.months are both included.
            for (int k = 0; k <= L.months; ++k) {
                const int m = base + k;
                if (kind.years ? m % 12 == 0 && (m / 12) % kind.step == 0 : (m % 12) % kind.step == 0)
                    months.push_back(k);
                // Labels narrower than 10 pixels do not exist: far too many.
                if (double(months.size()) > plot.width() / 10 + 1)
                    return false;
            }
            double right = -1e300;
            for (int k : months) {
                const QString text = kind.years ? QString::number((base + k) / 12) : monthText(start, k);
                const double w = afm.horizontalAdvance(text) + 2;
                // Centred on its tick, but kept inside `area` rather than the plot, so the end
                // labels may reach into the axis column or the right margin.
                const double x = std::max(area.left(), std::min(L.xOf(k) - w / 2, area.right() - w));
                // A kind fails when a label would pass the right edge or come closer to the
                // previous one than `gap`.
                if (x + w > area.right() + 1e-9 || x < right + gap)
                    return false;
                labels.push_back({text, QRectF(x, plot.bottom() + timeTop, w, ah), axisFont, Qt::AlignCenter});
                right = x + w;
            }
            return true;
        };
        std::vector<TimeAxisKind> kinds;
        const TimeAxisKind byMonth[] = {{false, 1}, {false, 2}, {false, 3}, {false, 6}};
        const TimeAxisKind byYear[] = {{true, 1}, {true, 2}, {true, 5}, {true, 10}, {true, 20}, {true, 25},
                                       {true, 50}, {true, 100}, {true, 200}, {true, 500}, {true, 1000}};
        // Charts up to three years try months first, finest first; longer ones try years first.
        if (L.months <= 36) {
            kinds.insert(kinds.end(), std::begin(byMonth), std::end(byMonth));
            kinds.insert(kinds.end(), std::begin(byYear), std::end(byYear));
        } else {
            kinds.insert(kinds.end(), std::begin(byYear), std::end(byYear));
            kinds.insert(kinds.end(), std::begin(byMonth), std::end(byMonth));
        }
        // At least two labels where any labelling gives two; else the most.
        std::vector<int> months;
        std::vector<TChartText> labels;
        for (const TimeAxisKind &kind : kinds) {
            // A failed try is never taken, so labels left over from it are not used. Until a kind
            // gives two labels, the one giving the most is kept: a five-year chart stops at yearly
            // labels.
            if (tryKind(kind, months, labels) && labels.size() > L.timeLabels.size()) {
                L.timeTicks = months;
                L.timeLabels = labels;
                if (L.timeLabels.size() >= 2)
                    break;
            }
        }
    }
}


// The title centred on top of `rest`, smaller where it is too wide; `rest`
// loses its height.
TChartText chartTitle(QRectF &rest, const QString &title, const QFont &font)
{
    // Without a title, an empty text comes back and `rest` is unchanged.
    if (title.isEmpty())
        return {};
    const QFont f = shrunk(font, kFloorPt, [&](const QFont &f) {
        return QFontMetricsF(f).horizontalAdvance(title) + 2 > rest.width();
    });
    // Unlike the bar chart's title, the row is as high as the shrunk font.
    const double h = QFontMetricsF(f).height();
    const TChartText t{title, QRectF(rest.left(), rest.top(), rest.width(), h), f, Qt::AlignCenter};
    rest.setTop(rest.top() + h + 4);
    return t;
}

// Grid, axes, ticks and every text of a chart over months.
template <typename Layout>
void paintAxes(QPainter &p, const Layout &L, const QColor &gridColor, const QColor &axisColor, const QColor &textColor)
{
    // Empty texts are skipped, such as the title of a chart without one.
    auto text = [&](const TChartText &t) {
        if (t.text.isEmpty())
            return;
        p.setFont(t.font);
        p.drawText(t.rect, t.flags, t.text);
    };
    const QRectF &plot = L.plot;
    p.setPen(QPen(gridColor, 1));
    // No grid line at the axis bottom or at month 0, where the axes themselves are drawn.
    for (double v : L.valueTicks)
        if (v > L.axis.bottom)
            p.drawLine(QPointF(plot.left(), L.yOf(v)), QPointF(plot.right(), L.yOf(v)));
    for (int k : L.timeTicks)
        if (k > 0)
            p.drawLine(QPointF(L.xOf(k), plot.top()), QPointF(L.xOf(k), plot.bottom()));
    p.setPen(QPen(axisColor, 1));
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (double v : L.valueTicks)
        p.drawLine(QPointF(plot.left() - 4, L.yOf(v)), QPointF(plot.left(), L.yOf(v)));
    for (int k : L.timeTicks)
        p.drawLine(QPointF(L.xOf(k), plot.bottom()), QPointF(L.xOf(k), plot.bottom() + 4));

    p.setPen(textColor);
    text(L.title);
    for (const auto *list : {&L.valueLabels, &L.timeLabels, &L.legend})
        for (const TChartText &t : *list)
            text(t);
}

// Entries in rows as wide as `rest`, each row centred; the font shrinks
// until the widest entry has a row of its own. `rest` loses their height.
void legendRows(QRectF &rest, const std::vector<QString> &texts, const QFont &font, std::vector<TChartText> &legend,
                std::vector<QLineF> &keys)
{
    // Each entry is an 18-unit key line, a 5-unit gap, the text and 2 units; entries in a row are
    // 16 apart.
    constexpr double key = 18, keyGap = 5, entryGap = 16;
    auto entryWidth = [&](const QFont &f, const QString &t) { return key + keyGap + QFontMetricsF(f).horizontalAdvance(t) + 2; };
    // The font shrinks until each entry alone fits the width, or until the floor is reached.
    const QFont f = shrunk(font, kFloorPt, [&](const QFont &f) {
        return std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return entryWidth(f, t) > rest.width(); });
    });
    const double h = QFontMetricsF(f).height();
    std::vector<std::vector<std::size_t>> rows;
    double rowWidth = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const double w = entryWidth(f, texts[i]);
        // Rows fill greedily: at width 300, entries 120 and 150 share a row (286 with the gap),
        // and a third of 100 starts a new row.
        if (!rows.empty() && rowWidth + entryGap + w <= rest.width()) {
            rows.back().push_back(i);
            rowWidth += entryGap + w;
        } else {
            rows.push_back({i});
            rowWidth = w;
        }
    }
    double top = rest.top();
    for (const auto &row : rows) {
        double total = -entryGap;
        for (std::size_t i : row)
            total += entryWidth(f, texts[i]) + entryGap;
        // Each row is centred, but never starts left of `rest`.
        double x = std::max(rest.left(), rest.center().x() - total / 2);
        for (std::size_t i : row) {
            const double w = entryWidth(f, texts[i]);
            // The key line runs at the middle of the row.
            keys.push_back(QLineF(x, top + h / 2, x + key, top + h / 2));
            legend.push_back({texts[i], QRectF(x + key + keyGap, top, w - key - keyGap, h), f,
                              int(Qt::AlignLeft | Qt::AlignVCenter)});
            x += w + entryGap;
        }
        top += h;
    }
    // `rest` loses the rows plus 6 units; without entries it stays as it was.
    if (!rows.empty())
        rest.setTop(top + 6);
}

QDate monthStart(const QDate &d)
{
    // The first of the month; an invalid date stays invalid.
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

} // namespace

double TLineChartLayout::xOf(double month) const
{
    // Month 0 lies at the plot's left edge and `months` at its right; max(1, ...) avoids dividing
    // by zero.
    return plot.left() + month / std::max(1, months) * plot.width();
}

double TLineChartLayout::yOf(double units) const
{
    // Units at the axis bottom map to the plot's bottom edge and the axis top to its top edge.
    return plot.bottom() - (units - axis.bottom) / (axis.top - axis.bottom) * plot.height();
}

QString LineChartMarkText(const QDate &start, const std::vector<long long> &cents)
{
    if (cents.empty())
        return QString();
    // For {500, 300, 0} from January 2026, the end is 2, so the month shown is index 1: "Debt-free
    // Feb 2026". For {500, 300} the end is 1 and month index 0: "Not paid off by Jan 2026".
    const int end = endMonth(cents);
    // [k] follows the k-th payment, made in the month k - 1 after the start.
    const QString month = monthText(start, std::max(0, end - 1));
    const bool finished = cents.back() <= 0;
    QString text = finished ? QStringLiteral("Debt-free") : QStringLiteral("Not paid off by");
    if (!month.isEmpty())
        text += u' ' + month;
    return text;
}

TLineChartLayout LayoutLineChart(const QRectF &area, const TLineChartData &data, const TLineChartStyle &style)
{
    TLineChartLayout L;
    const std::vector<long long> *series[2] = {&data.minCents, &data.planCents};
    // The highest balance of either series in whole units, and the longer series' length; point k
    // lies at month k, so a chart spans one month fewer than points, and at least one.
    double hi = 0;
    std::size_t longest = 0;
    for (const auto *s : series) {
        longest = std::max(longest, s->size());
        for (long long c : *s)
            hi = std::max(hi, double(c) / 100);
    }
    L.months = std::max(1, int(longest) - 1);
    QRectF rest = area;

    L.title = chartTitle(rest, style.title, style.titleFont);

    // The legend: one row where it fits, else one entry under the other.
    {
        const QString texts[2] = {QStringLiteral("Minimum Payments"), QStringLiteral("Your Plan")};
        constexpr double key = 18, keyGap = 5, entryGap = 16;
        auto entryWidth = [&](const QFont &f, int i) { return key + keyGap + QFontMetricsF(f).horizontalAdvance(texts[i]) + 2; };
        QFont f = style.legendFont;
        // Both entries side by side when they fit at the legend font; otherwise they shrink until
        // each fits alone and stand one under the other, each centred.
        const bool oneRow = entryWidth(f, 0) + entryGap + entryWidth(f, 1) <= rest.width();
        if (!oneRow)
            f = shrunk(f, kFloorPt, [&](const QFont &f) { return std::max(entryWidth(f, 0), entryWidth(f, 1)) > rest.width(); });
        const double h = QFontMetricsF(f).height();
        // For one row, the pair is centred; the stacked layout sets x per entry below.
        double x = rest.center().x() - (oneRow ? entryWidth(f, 0) + entryGap + entryWidth(f, 1) : 0) / 2;
        for (int i = 0; i < 2; ++i) {
            const double w = entryWidth(f, i);
            if (!oneRow)
                x = std::max(rest.left(), rest.center().x() - w / 2);
            L.legendKeys.push_back(QLineF(x, rest.top() + h / 2, x + key, rest.top() + h / 2));
            L.legend.push_back({texts[i], QRectF(x + key + keyGap, rest.top(), w - key - keyGap, h), f,
                                int(Qt::AlignLeft | Qt::AlignVCenter)});
            if (oneRow)
                x += w + entryGap;
            else
                rest.setTop(rest.top() + h);
        }
        if (oneRow)
            rest.setTop(rest.top() + h);
        // 6 units between the legend and the plot.
        rest.setTop(rest.top() + 6);
    }

    layoutAxes(L, area, rest, hi, data.start, style.axisFont);
    const QRectF &plot = L.plot;

    for (int s = 0; s < 2; ++s) {
        QPolygonF &line = L.lines[s];
        line.reserve(qsizetype(series[s]->size()));
        // Balances below zero are drawn at zero.
        for (std::size_t k = 0; k < series[s]->size(); ++k)
            line.append(QPointF(L.xOf(double(k)), L.yOf(std::max(0.0, double((*series[s])[k]) / 100))));
    }

    // The marks, the earlier end first: each label near its point, clear of
    // the other label and of both lines where there is room, else clear of
    // the texts only.
    int order[2] = {0, 1};
    // The series that ends no later goes first: the plan when the ends are equal, and the minimum
    // payments otherwise only when they end first.
    if (!series[0]->empty() && !series[1]->empty() && endMonth(*series[1]) <= endMonth(*series[0]))
        std::swap(order[0], order[1]);
    std::vector<QRectF> taken;
    std::vector<TLineChartMark> marks;
    for (int s : order) {
        const std::vector<long long> &cents = *series[s];
        if (cents.empty())
            continue;
        TLineChartMark m;
        m.series = s;
        m.finished = cents.back() <= 0;
        m.month = endMonth(cents);
        // endMonth stays within a non-empty series, so the point exists.
        m.point = L.lines[s][m.month];
        const QString text = LineChartMarkText(data.start, cents);
        // The label font shrinks only when the text is wider than the plot.
        const QFont f = shrunk(style.legendFont, kFloorPt, [&](const QFont &f) {
            return QFontMetricsF(f).horizontalAdvance(text) + 2 > plot.right() - plot.left();
        });
        const QFontMetricsF fm(f);
        const QSizeF size(fm.horizontalAdvance(text) + 2, fm.height());
        // A 10-unit square around the point, which no label may cover.
        const QRectF dot(m.point - QPointF(5, 5), QSizeF(10, 10));
        const QPointF p = m.point;
        // Rows of three places (right of the point, centred on it within the bounds, left of it),
        // moving half a label height at a time. All rows above the point come first, nearest
        // first, then those below.
        auto candidates = [&](const QRectF &bounds) {
            std::vector<QRectF> c;
            const double stepY = size.height() / 2;
            auto row = [&](double y) {
                c.emplace_back(p.x() + 7, y, size.width(), size.height());
                c.emplace_back(std::max(bounds.left(), std::min(p.x() - size.width() / 2, bounds.right() - size.width())),
                               y, size.width(), size.height());
                c.emplace_back(p.x() - 7 - size.width(), y, size.width(), size.height());
            };
            for (double y = p.y() - 6 - size.height(); y >= bounds.top(); y -= stepY)
                row(y);
            for (double y = p.y() + 6; y + size.height() <= bounds.bottom(); y += stepY)
                row(y);
            return c;
        };
        // From 2 units right of the value axis to the right edge of the chart, and 2 units above
        // the plot's bottom.
        const QRectF inPlot(plot.left() + 2, plot.top(), area.right() - plot.left() - 2, plot.height() - 2);
        auto free = [&](const QRectF &r, const QRectF &bounds) {
            // The tolerance lets a rectangle touching the bounds exactly still count as inside.
            return bounds.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(r) && !r.intersects(dot)
                   && std::none_of(taken.begin(), taken.end(), [&](const QRectF &o) { return o.intersects(r); });
        };
        std::optional<QRectF> found;
        // First a place clear of both lines, with 2 units to spare; failing that, any place in the
        // plot clear only of the dot and earlier labels.
        for (const QRectF &r : candidates(inPlot))
            if (free(r, inPlot) && !crossesLine(L.lines[0], r, 2) && !crossesLine(L.lines[1], r, 2)) {
                found = r;
                break;
            }
        for (const QRectF &r : candidates(inPlot))
            if (!found && free(r, inPlot))
                found = r;
        // Last, a place anywhere in the chart clear of every other non-empty text; labels that
        // find none are not shown.
        if (!found) {
            // A very short chart: anywhere in the chart clear of every other text.
            std::vector<const TChartText *> texts{&L.title};
            for (const auto *list : {&L.legend, &L.valueLabels, &L.timeLabels})
                for (const TChartText &t : *list)
                    texts.push_back(&t);
            for (const QRectF &r : candidates(area))
                if (free(r, area) && std::none_of(texts.begin(), texts.end(), [&](const TChartText *t) {
                        return !t->text.isEmpty() && t->rect.intersects(r);
                    })) {
                    found = r;
                    break;
                }
        }
        m.labelShown = found.has_value();
        // A label without a place keeps a rectangle at its point, but labelShown stays false and
        // the painter skips it.
        m.label = {text, found.value_or(QRectF(p, size)), f, int(Qt::AlignCenter)};
        if (found)
            taken.push_back(*found);
        // The dot is recorded too, so the next label avoids this one's point.
        taken.push_back(dot);
        marks.push_back(m);
    }
    // Sorted back to series order, whichever was placed first.
    std::sort(marks.begin(), marks.end(), [](const auto &a, const auto &b) { return a.series < b.series; });
    L.marks = std::move(marks);
    return L;
}

void PaintLineChart(QPainter &p, const QRectF &area, const TLineChartData &data, const TLineChartStyle &style)
{
    const TLineChartLayout L = LayoutLineChart(area, data, style);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    auto text = [&](const TChartText &t) {
        if (t.text.isEmpty())
            return;
        p.setFont(t.font);
        p.drawText(t.rect, t.flags, t.text);
    };
    paintAxes(p, L, style.gridColor, style.axisColor, style.textColor);

    // Minimum payments twice as wide, so that where the balances are equal
    // its colour still shows on both sides of the plan's.
    const QPen pens[2] = {QPen(style.minColor, style.lineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                          QPen(style.planColor, style.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)};
    p.setBrush(Qt::NoBrush);
    for (int s = 0; s < 2; ++s) {
        p.setPen(pens[s]);
        // A polyline needs two points; a single point shows only as its mark's dot.
        if (L.lines[s].size() > 1)
            p.drawPolyline(L.lines[s]);
        // Each legend key line uses its series' pen.
        if (std::size_t(s) < L.legendKeys.size())
            p.drawLine(L.legendKeys[std::size_t(s)]);
    }

    for (const TLineChartMark &m : L.marks) {
        const QColor color = m.series == 0 ? style.minColor : style.planColor;
        if (m.labelShown) {
            // A leader from the dot to the nearest point of its label.
            const QRectF &r = m.label.rect;
            // The nearest point of the label's rectangle to the dot; a dotted leader is drawn only
            // when that is more than 8 units away.
            const QPointF to(std::clamp(m.point.x(), r.left(), r.right()), std::clamp(m.point.y(), r.top(), r.bottom()));
            if (QLineF(m.point, to).length() > 8) {
                p.setPen(QPen(style.textColor, 1, Qt::DotLine));
                p.drawLine(m.point, to);
            }
            p.setPen(style.textColor);
            text(m.label);
        }
        p.setPen(QPen(style.textColor, 1));
        p.setBrush(color);
        // The dot is drawn after the label and its leader, so it lies on top of both.
        p.drawEllipse(m.point, 4, 4);
        p.setBrush(Qt::NoBrush);
    }
    p.restore();
}

double TProgressChartLayout::xOf(double month) const
{
    // As in TLineChartLayout, month 0 lies at the plot's left edge; max(1, ...) avoids dividing by
    // zero.
    return plot.left() + month / std::max(1, months) * plot.width();
}

double TProgressChartLayout::yOf(double units) const
{
    return plot.bottom() - (units - axis.bottom) / (axis.top - axis.bottom) * plot.height();
}

int TProgressChartLayout::monthOf(const QDate &month) const
{
    // Whole calendar months from `first`, ignoring the day: from November 2025, February 2026
    // gives 12 + 2 - 11 = 3. An invalid date on either side gives 0.
    if (!first.isValid() || !month.isValid())
        return 0;
    return (month.year() - first.year()) * 12 + month.month() - first.month();
}

QString ProgressLegendText(TProgressChartLayout::Series s)
{
    switch (s) {
    case TProgressChartLayout::Plan:
        return QStringLiteral("Plan when you started");
    case TProgressChartLayout::Recorded:
        return QStringLiteral("Recorded balances");
    case TProgressChartLayout::Forecast:
        return QStringLiteral("Forecast from your balances");
    case TProgressChartLayout::Today:
        return QStringLiteral("This month");
    }
    // Reached only for a value outside the four cases, which gets no text.
    return QString();
}

TProgressChartLayout LayoutProgressChart(const QRectF &area, const TProgressChartData &data,
                                         const TProgressChartStyle &style)
{
    TProgressChartLayout L;
    const std::vector<TMonthCents> *series[3] = {&data.plan, &data.recorded, &data.forecast};
    QDate last;
    double hi = 0;
    // The earliest and latest valid months over all three series and the highest balance in units;
    // entries with an invalid month are skipped.
    for (const auto *s : series)
        for (const TMonthCents &m : *s) {
            const QDate month = monthStart(m.month);
            if (!month.isValid())
                continue;
            if (!L.first.isValid() || month < L.first)
                L.first = month;
            if (!last.isValid() || month > last)
                last = month;
            hi = std::max(hi, double(m.cents) / 100);
        }
    // Without any valid month, the chart starts at today's month and spans one month.
    if (!L.first.isValid())
        L.first = last = monthStart(data.today);
    L.months = std::max(1, L.monthOf(last));
    // The current month is marked only when it lies within the chart's span; otherwise todayMonth
    // keeps its value, and a negative value means no marker.
    if (data.today.isValid() && L.first.isValid()) {
        const int today = L.monthOf(data.today);
        if (today >= 0 && today <= L.months)
            L.todayMonth = today;
    }

    QRectF rest = area;
    L.title = chartTitle(rest, style.title, style.titleFont);
    std::vector<QString> texts;
    for (int s = 0; s < 4; ++s) {
        // Legend entries only for series with points and, for today, only when its marker is
        // shown; legendSeries records which series each entry stands for.
        const bool shown = s < 3 ? !series[s]->empty() : L.todayMonth >= 0;
        if (!shown)
            continue;
        L.legendSeries.push_back(TProgressChartLayout::Series(s));
        texts.push_back(ProgressLegendText(TProgressChartLayout::Series(s)));
    }
    legendRows(rest, texts, style.legendFont, L.legend, L.legendKeys);
    for (std::size_t i = 0; i < L.legendSeries.size(); ++i)
        if (L.legendSeries[i] == TProgressChartLayout::Today) {
            // The key for the current month becomes a vertical line as high as its row, less 1
            // unit at each end, like the marker on the plot.
            const QLineF k = L.legendKeys[i];
            const double h = L.legend[i].rect.height();
            L.legendKeys[i] = QLineF(k.center().x(), k.y1() - h / 2 + 1, k.center().x(), k.y1() + h / 2 - 1);
        }

    layoutAxes(L, area, rest, hi, L.first, style.axisFont);

    QPolygonF *lines[3] = {&L.plan, &L.recorded, &L.forecast};
    // Points are placed by their month relative to `first`, in the order given; negative balances
    // are drawn at zero.
    for (int s = 0; s < 3; ++s)
        for (const TMonthCents &m : *series[s])
            if (m.month.isValid())
                lines[s]->append(QPointF(L.xOf(L.monthOf(m.month)), L.yOf(std::max(0.0, double(m.cents) / 100))));
    if (L.todayMonth >= 0)
        L.todayLine = QLineF(L.xOf(L.todayMonth), L.plot.top(), L.xOf(L.todayMonth), L.plot.bottom());
    return L;
}

void PaintProgressChart(QPainter &p, const QRectF &area, const TProgressChartData &data,
                        const TProgressChartStyle &style)
{
    const TProgressChartLayout L = LayoutProgressChart(area, data, style);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintAxes(p, L, style.gridColor, style.axisColor, style.textColor);

    // Indexed by the Series values: pens for plan, recorded and forecast follow the layout's
    // series order, and the last is for today.
    const QPen pens[4] = {QPen(style.planColor, style.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                          QPen(style.recordedColor, style.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                          QPen(style.forecastColor, style.lineWidth, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin),
                          QPen(style.todayColor, style.lineWidth, Qt::DotLine, Qt::FlatCap)};
    auto dot = [&](const QPointF &at) {
        p.setPen(QPen(style.textColor, 1));
        p.setBrush(style.recordedColor);
        p.drawEllipse(at, 4, 4);
        p.setBrush(Qt::NoBrush);
    };
    p.setBrush(Qt::NoBrush);
    // The marker for the current month is drawn first, so the series lines cover it.
    if (L.todayMonth >= 0) {
        p.setPen(pens[TProgressChartLayout::Today]);
        p.drawLine(L.todayLine);
    }
    // Drawn plan, forecast and then recorded, so the recorded line lies on top.
    const QPolygonF *lines[3] = {&L.plan, &L.forecast, &L.recorded};
    const int pen[3] = {TProgressChartLayout::Plan, TProgressChartLayout::Forecast, TProgressChartLayout::Recorded};
    for (int i = 0; i < 3; ++i) {
        p.setPen(pens[pen[i]]);
        if (lines[i]->size() > 1)
            p.drawPolyline(*lines[i]);
    }
    // The recorded balances last, so that their points lie on top.
    for (const QPointF &q : L.recorded)
        dot(q);
    for (std::size_t i = 0; i < L.legendKeys.size(); ++i) {
        p.setPen(pens[L.legendSeries[i]]);
        p.drawLine(L.legendKeys[i]);
        // The key for recorded balances also gets a dot, as on the plot.
        if (L.legendSeries[i] == TProgressChartLayout::Recorded)
            dot(L.legendKeys[i].center());
    }
    p.restore();
}
