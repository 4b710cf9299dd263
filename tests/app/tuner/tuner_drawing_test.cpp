// A new reading draws again only the part of the gauge or the level bar that changes, and that
// part is enough: drawing the whole widget afresh differs from before nowhere outside it, and
// drawing only that part over the old picture gives the new picture.

#include "app/tuner/cents_gauge.h"
#include "app/tuner/level_bar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Collects the areas a widget is asked to paint.
struct PaintedAreas : QObject {
    QRegion region;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Pixels that differ between two drawings of the same widget, outside `allowed`.
int changedOutside(const QImage& before, const QImage& after, const QRegion& allowed)
{
    int outside = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !allowed.contains(QPoint(x, y)))
                ++outside;
    return outside;
}

struct Change {
    const char* name;
    std::function<void()> before;
    std::function<void()> after;
    double largestShare; // of the widget's area that may be drawn again
};

// Applies `before`, lets any glide finish, then applies `after` and checks what was drawn.
void checkRedrawn(QWidget& widget, const Change& change)
{
    SCOPED_TRACE(change.name);
    change.before();
    QTest::qWait(200); // both glides last under 100 ms
    const QImage before = widget.grab().toImage();
    PaintedAreas painted;
    widget.installEventFilter(&painted);
    change.after();
    QTest::qWait(200);
    widget.removeEventFilter(&painted);
    const QImage after = widget.grab().toImage();

    EXPECT_NE(before, after);
    EXPECT_EQ(changedOutside(before, after, painted.region), 0);
    // What the widget paints in those areas alone, over the old picture, is the new picture.
    QImage patched = before;
    QPainter over(&patched);
    widget.render(&over, painted.region.boundingRect().topLeft(), painted.region);
    over.end();
    EXPECT_EQ(changedOutside(after, patched, QRegion()), 0);
    const QRect whole = widget.rect();
    long area = 0;
    for (const QRect& r : painted.region.intersected(whole))
        area += static_cast<long>(r.width()) * r.height();
    EXPECT_LE(area, change.largestShare * whole.width() * whole.height());
}

TEST(TunerDrawing, NeedleRedrawsOnlyItsPath)
{
    CentsGauge gauge;
    gauge.setScale(1.5);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    const auto reading = [&gauge](std::optional<double> cents, bool live) {
        return [&gauge, cents, live] { gauge.setReading(cents, live, "reading"); };
    };
    const Change changes[] = {
        {"a small step", reading(-12, true), reading(-9, true), 0.25},
        {"into tune: needle and hub turn green", reading(8, true), reading(2, true), 0.25},
        {"end to end", reading(-50, true), reading(50, true), 1.0},
        {"no longer live: the needle fades", reading(20, true), reading(20, false), 0.25},
        {"lost pitch: back to the middle", reading(-30, true), reading(std::nullopt, false), 0.6},
    };
    for (const Change& change : changes)
        checkRedrawn(gauge, change);
}

TEST(TunerDrawing, LevelBarRedrawsOnlyTheMovedEnd)
{
    LevelBar bar;
    bar.resize(600, 6);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const auto level = [&bar](double value) { return [&bar, value] { bar.setLevel(value); }; };
    const Change changes[] = {
        {"a little louder", level(0.30), level(0.34), 0.1},
        {"a little quieter", level(0.60), level(0.55), 0.1},
        {"empty to full", level(0), level(1), 1.0},
        {"full to silence", level(1), level(0), 1.0},
    };
    for (const Change& change : changes)
        checkRedrawn(bar, change);
}

} // namespace
