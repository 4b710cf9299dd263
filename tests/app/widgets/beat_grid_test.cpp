/*
 * Tests BeatGrid, which shows a rhythm as one button per beat and per subdivision dot, each named
 * for its position and accent. EditedGrid hands every reported edit straight back through
 * setRhythm, so button names follow the new accents, and each click in a sequence must use the
 * name the previous click produced. Lighting is checked by grabbing the grid to an image and
 * sampling pixel colours against theme::accent after setNow and setActive. Other tests cover tala
 * marks and drum-syllable labels, beat widths and wrapping, out-of-range rhythms, and whether
 * accessible names stay unchanged while playback moves.
 */
#include "app/widgets/beat_grid.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/named_widget.h"

#include <map>

#include "app/controls/theme.h"
#include "rhythm/meter.h"
#include "rhythm/subdivision.h"
#include "tala/carnatic.h"

namespace {

// Null when no widget has that name or the widget is not a button.
QAbstractButton* button(QWidget* root, const QString& name)
{
    return qobject_cast<QAbstractButton*>(namedWidget(root, name));
}

// Count events carry section -1 and every other kind section 0; sub and time default to zero.
PlayEvent event(EventKind kind, int beat, int sub = 0, double time = 0)
{
    PlayEvent e;
    e.kind = kind;
    e.beat = beat;
    e.sub = sub;
    e.time = time;
    e.section = kind == EventKind::Count ? -1 : 0;
    return e;
}

// The grid as a user would keep it: every edit is handed straight back.
struct EditedGrid {
    // expandedTo keeps the larger of each dimension: a size hint of 300×250 becomes 400×250.
    explicit EditedGrid(const Rhythm& rhythm)
        : grid(rhythm, [this](const Rhythm& edited) {
              reports.push_back(edited);
              // Handed back so the button names now carry the new accents.
              grid.setRhythm(edited);
          })
    {
        grid.resize(grid.sizeHint().expandedTo(QSize(400, 200)));
        grid.show();
    }

    void click(const QString& name)
    {
        QAbstractButton* target = button(&grid, name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    BeatGrid grid;
    std::vector<Rhythm> reports;
};

bool isAmber(const QColor& color)
{
    // Red and green may differ from the accent by up to 23 and blue by up to 39, so shading near
    // the accent still counts as lit.
    return std::abs(color.red() - theme::accent.red()) < 24 && std::abs(color.green() - theme::accent.green()) < 24 &&
           std::abs(color.blue() - theme::accent.blue()) < 40;
}

// The colour in the middle of a beat's bar, as the grid draws it.
QColor barColour(BeatGrid& grid, const QString& beatName)
{
    // Sampled at the horizontal middle, 6 px above the bottom of the beat widget, and mapped into
    // grid coordinates.
    QWidget* beat = namedWidget(&grid, beatName);
    const QImage image = grid.grab().toImage();
    const QPoint middle = beat->mapTo(&grid, QPoint(beat->width() / 2, beat->height() - 6));
    // The grabbed image is in device pixels, so the logical point is scaled by its pixel ratio.
    return image.pixelColor(middle * image.devicePixelRatio());
}

} // namespace

// Beat accents cycle 3, 2, 1, 0 and back to 3, and only the clicked beat's accent changes.
TEST(BeatGrid, ClickingABeatCyclesStrongNormalSoftSilentAndBack)
{
    EditedGrid edited(buildMeter(4, 4));
    edited.click("beat 1, accent 3");
    edited.click("beat 1, accent 2");
    edited.click("beat 1, accent 1");
    edited.click("beat 1, accent 0");
    ASSERT_EQ(edited.reports.size(), 4u);
    std::vector<int> firstAccents;
    for (const Rhythm& report : edited.reports) {
        firstAccents.push_back(report.beats[0].accent);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(report.beats[i].accent, kNormal) << "only the clicked beat changes";
    }
    EXPECT_EQ(firstAccents, (std::vector<int>{2, 1, 0, 3}));
    // After the full cycle the first beat is named with accent 3 again.
    EXPECT_NE(namedWidget(&edited.grid, "beat 1, accent 3"), nullptr);
}

// One dot click stores the beat's whole sub-accent list, and the other beats keep their lists.
TEST(BeatGrid, ClickingADotCyclesThatSubdivisionAndStoresTheWholeList)
{
    // Sixteenths: every one-unit beat has four dots, levels 3|2 then 1 1 1.
    EditedGrid edited(applySubdivision(buildMeter(2, 4), *findSubdivision("16")));
    edited.click("subdivision 3 of beat 2, accent 1");
    ASSERT_EQ(edited.reports.size(), 1u);
    const Beat& beat = edited.reports[0].beats[1];
    ASSERT_TRUE(beat.subAccents.has_value());
    // Only the third entry moves one step down the cycle; the other entries keep their values.
    EXPECT_EQ(*beat.subAccents, (std::vector<int>{kNormal, kSoft, kSilent, kSoft}));
    EXPECT_EQ(edited.reports[0].beats[0].subAccents, edited.grid.rhythm().beats[0].subAccents);

    // Two more clicks take the silent dot to the top of the cycle and then on to normal.
    edited.click("subdivision 3 of beat 2, accent 0");
    edited.click("subdivision 3 of beat 2, accent 3");
    EXPECT_EQ(edited.reports.back().beats[1].subAccents->at(2), kNormal);

    // The first dot is the beat itself: never a button.
    QAbstractButton* first = button(&edited.grid, "subdivision 1 of beat 1, accent 3");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isEnabled());
}

// The grid builds the missing list with the clicked dot moved one step and every other dot at the
// beat's default levels.
TEST(BeatGrid, ADotOfABeatWithoutSubAccentsStartsFromSoft)
{
    // A group beat of three units clicks three subdivisions; a missing list reads as soft.
    Rhythm rhythm = buildMeter(7, 8, std::vector{2, 2, 3}, "group");
    rhythm.beats[2].subAccents.reset();
    EditedGrid edited(rhythm);
    edited.click("subdivision 2 of beat 3, accent 1");
    ASSERT_EQ(edited.reports.size(), 1u);
    EXPECT_EQ(*edited.reports[0].beats[2].subAccents, (std::vector<int>{kNormal, kSilent, kSoft}));
}

// Without an edit callback every beat and dot is disabled, so a click leaves the accent unchanged.
TEST(BeatGrid, WithoutACallbackTheGridIsReadOnly)
{
    BeatGrid grid(applySubdivision(buildMeter(3, 4), *findSubdivision("8")));
    grid.show();
    QAbstractButton* beat = button(&grid, "beat 2, accent 2");
    QAbstractButton* dot = button(&grid, "subdivision 2 of beat 2, accent 1");
    ASSERT_NE(beat, nullptr);
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(beat->isEnabled());
    EXPECT_FALSE(dot->isEnabled());
    QTest::mouseClick(beat, Qt::LeftButton);
    EXPECT_EQ(grid.rhythm().beats[1].accent, kNormal);
}

TEST(BeatGrid, LightsTheCurrentBeatAndTickOnlyWhileActive)
{
    EditedGrid edited(applySubdivision(buildMeter(4, 4), *findSubdivision("8")));
    BeatGrid& grid = edited.grid;
    // setNow alone lights nothing until the grid is made active.
    grid.setNow(event(EventKind::Beat, 1), event(EventKind::Sub, 1, 1));
    EXPECT_FALSE(isAmber(barColour(grid, "beat 2, accent 2"))) << "a snapshot of another playback";

    grid.setActive(true);
    EXPECT_TRUE(isAmber(barColour(grid, "beat 2, accent 2")));
    EXPECT_FALSE(isAmber(barColour(grid, "beat 1, accent 3")));
    EXPECT_TRUE(isAmber(barColour(grid, "subdivision 2 of beat 2, accent 1")));
    EXPECT_FALSE(isAmber(barColour(grid, "subdivision 2 of beat 1, accent 1")));

    // A silent current beat stays an outline.
    edited.click("beat 2, accent 2");
    edited.click("beat 2, accent 1");
    EXPECT_FALSE(isAmber(barColour(grid, "beat 2, accent 0")));

    // Turning the grid inactive clears the lit tick.
    grid.setActive(false);
    EXPECT_FALSE(isAmber(barColour(grid, "subdivision 2 of beat 2, accent 1")));
}

// A Count event shows a count-in label numbered from one (beat index 1 reads "count-in 2") and
// lights no beat; a Beat event clears the label.
TEST(BeatGrid, CountingInShowsTheCountInBeatAndLightsNoBeat)
{
    BeatGrid grid(buildMeter(4, 4));
    grid.show();
    grid.setActive(true);
    const auto countIn = [&grid] {
        for (QLabel* label : grid.findChildren<QLabel*>())
            if (label->text().startsWith("count-in"))
                return label->text();
        return QString();
    };
    grid.setNow(event(EventKind::Count, 1), event(EventKind::Count, 1));
    EXPECT_EQ(countIn(), "count-in 2");
    EXPECT_FALSE(isAmber(barColour(grid, "beat 2, accent 2")));

    grid.setNow(event(EventKind::Beat, 0), event(EventKind::Beat, 0));
    EXPECT_EQ(countIn(), "");
    EXPECT_TRUE(isAmber(barColour(grid, "beat 1, accent 3")));
}

// Paint counters are installed only after the first tick has painted, so only repaints caused by
// the next tick are counted.
TEST(BeatGrid, ATickRepaintsOnlyTheDotsThatChangeAndTheSameSnapshotNothing)
{
    BeatGrid grid(applySubdivision(buildMeter(8, 4), *findSubdivision("16")));
    grid.resize(grid.sizeHint());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setActive(true);
    grid.setNow(event(EventKind::Beat, 0), event(EventKind::Beat, 0));
    // The wait lets pending paints run before anything is counted.
    QTest::qWait(50);

    struct PaintCounter : QObject {
        std::map<QString, int> paints;
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints[static_cast<QWidget*>(watched)->accessibleName()];
            return false;
        }
    } counter;
    for (QWidget* part : grid.findChildren<QAbstractButton*>())
        part->installEventFilter(&counter);

    // Moving from the beat onto its second dot repaints only the first two dots of beat 1 and
    // leaves beat 5 untouched.
    grid.setNow(event(EventKind::Beat, 0), event(EventKind::Sub, 0, 1, 0.1));
    QTest::qWait(50);
    EXPECT_EQ(counter.paints["subdivision 1 of beat 1, accent 3"], 1);
    EXPECT_EQ(counter.paints["subdivision 2 of beat 1, accent 1"], 1);
    EXPECT_EQ(counter.paints["beat 5, accent 2"], 0) << "a beat far from the tick";
    EXPECT_EQ(counter.paints["subdivision 2 of beat 5, accent 1"], 0);

    counter.paints.clear();
    // Repeating the same snapshot schedules no paint at all.
    grid.setNow(event(EventKind::Beat, 0), event(EventKind::Sub, 0, 1, 0.1));
    QTest::qWait(50);
    EXPECT_TRUE(counter.paints.empty());
}

TEST(BeatGrid, ShowsKriyaMarksAndSignsOfATala)
{
    const Rhythm adi = buildSuladiTala(suladiTalas()[4], "chatusra", {});
    BeatGrid grid(adi);
    grid.show();
    // clap f1 f2 f3 clap wave clap wave, signs I4, O, O.
    QWidget* firstClap = namedWidget(&grid, "clap");
    ASSERT_NE(firstClap, nullptr);
    EXPECT_EQ(firstClap->toolTip(), QString::fromUtf8("clap (tālī / ghātam)"));
    QWidget* wave = namedWidget(&grid, "wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->toolTip(), QString::fromUtf8("wave (khālī / visarjitam)"));
    for (const char* finger : {"finger count 1", "finger count 2", "finger count 3"}) {
        QWidget* mark = namedWidget(&grid, finger);
        ASSERT_NE(mark, nullptr) << finger;
        EXPECT_EQ(mark->toolTip(), finger);
    }
    QStringList texts;
    for (QLabel* label : grid.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    // The signs appear once per anga, and beats carrying a mark show no beat number.
    EXPECT_EQ(texts.count("I4"), 1);
    EXPECT_EQ(texts.count("O"), 2);
    EXPECT_FALSE(texts.contains("1")) << "a beat with a kriyā shows its mark, not its number";
}

// The third constructor argument turns on compact mode; here each of the eight beats gets one
// syllable label only when not compact.
TEST(BeatGrid, DrumSyllablesShowUnlessCompact)
{
    SuladiOptions solkattu;
    solkattu.solkattu = true;
    const Rhythm adi = buildSuladiTala(suladiTalas()[4], "chatusra", solkattu);
    const auto bolTexts = [](const BeatGrid& grid) {
        int count = 0;
        for (QLabel* label : grid.findChildren<QLabel*>())
            if (label->toolTip() == "Ta ka di mi")
                ++count;
        return count;
    };
    EXPECT_EQ(bolTexts(BeatGrid(adi)), 8);
    EXPECT_EQ(bolTexts(BeatGrid(adi, {}, true)), 0);

    // Four syllables are shown whole under their beat; nine fit the wider beat or are cut to it,
    // lit or not.
    solkattu.nadai = 9;
    const Rhythm sankirna = buildSuladiTala(suladiTalas()[4], "chatusra", solkattu);
    for (const Rhythm& rhythm : {adi, sankirna}) {
        BeatGrid grid(rhythm);
        grid.setActive(true);
        // Stepping through every beat leaves the last one lit, so labels are measured both lit and
        // unlit.
        for (int beat = 0; beat < static_cast<int>(rhythm.beats.size()); ++beat)
            grid.setNow(event(EventKind::Beat, beat), event(EventKind::Beat, beat));
        for (QLabel* label : grid.findChildren<QLabel*>()) {
            if (label->toolTip().isEmpty())
                continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->toolTip().toStdString();
            // With four subdivisions per beat the syllables are never shortened, so the shown text
            // equals the tooltip.
            if (rhythm.beats[0].subs == 4)
                EXPECT_EQ(label->text(), label->toolTip());
        }
    }
}

// A laghu of four wide beats is wider than a phone-sized window: the group folds inside itself
// rather than making the whole page wider than the window.
TEST(BeatGrid, AGroupWiderThanTheGridFolds)
{
    // At 300 px the minimum size hint still fits, and every button must lie inside the grid's
    // rectangle.
    SuladiOptions nine;
    nine.nadai = 9;
    BeatGrid grid(buildSuladiTala(suladiTalas()[4], "chatusra", nine));
    const int width = 300;
    EXPECT_LE(grid.minimumSizeHint().width(), width);
    grid.resize(width, grid.heightForWidth(width));
    grid.show();
    // Processing events applies the layout before positions are read.
    QApplication::processEvents();
    for (QAbstractButton* beat : grid.findChildren<QAbstractButton*>()) {
        const QRect placed(beat->mapTo(&grid, QPoint(0, 0)), beat->size());
        EXPECT_TRUE(grid.rect().contains(placed)) << beat->accessibleName().toStdString();
    }
}

// A beat is 44 px wide, or 34 px when compact and 30 px past twelve beats; width grows per unit,
// so three units give 132 px, and five units are capped at that.
TEST(BeatGrid, BeatWidthsFollowUnitsDensityAndCompactness)
{
    struct Case {
        Rhythm rhythm;
        bool compact;
        int beat;
        int width;
    };
    Rhythm longBeat = buildMeter(4, 4);
    longBeat.beats[0].units = 5;
    const std::vector<Case> cases = {
        {buildMeter(4, 4), false, 1, 44},
        {buildMeter(4, 4), true, 1, 34},
        {buildMeter(13, 4), false, 1, 30},                                // dense past 12 beats
        {buildMeter(7, 8, std::vector{2, 2, 3}, "group"), false, 3, 132}, // three units
        {longBeat, false, 1, 132},                                        // never more than three
    };
    for (const Case& c : cases) {
        BeatGrid grid(c.rhythm, {}, c.compact);
        grid.show();
        // Names carry the accent, so the beat's current accent is part of the lookup.
        const QString name = QStringLiteral("beat %1, accent %2").arg(c.beat).arg(c.rhythm.beats[c.beat - 1].accent);
        QWidget* beat = namedWidget(&grid, name);
        ASSERT_NE(beat, nullptr) << c.rhythm.name;
        EXPECT_EQ(beat->width(), c.width) << c.rhythm.name << " beat " << c.beat;
    }
}

// An empty rhythm gives no buttons, and a tick on a beat that does not exist is ignored.
TEST(BeatGrid, DrawsBadRhythmsWithoutFailing)
{
    Rhythm empty = buildMeter(4, 4);
    empty.beats.clear();
    BeatGrid grid(empty);
    grid.show();
    grid.setActive(true);
    grid.setNow(event(EventKind::Beat, 3), event(EventKind::Sub, 3, 2));
    EXPECT_TRUE(grid.findChildren<QAbstractButton*>().isEmpty());

    Rhythm odd = buildMeter(2, 4);
    odd.beats[0].subs = 100000;
    odd.beats[0].accent = 9;
    odd.beats[1].units = 0;
    // 100000 subdivisions, accent 9 and a beat of zero units must still lay out and paint.
    grid.setRhythm(odd);
    grid.setNow(event(EventKind::Beat, 0), event(EventKind::Sub, 0, 99999));
    int dots = 0;
    for (QWidget* widget : grid.findChildren<QWidget*>())
        if (widget->accessibleName().startsWith("subdivision") && widget->isVisibleTo(&grid))
            ++dots;
    // Only 64 dots are shown visibly, however many subdivisions a beat declares.
    EXPECT_EQ(dots, 64);
    EXPECT_FALSE(grid.grab().isNull());
}

// The texts screen readers know each button by. A name that is set again, even to the same
// words, is a new text: screen readers are told of a change each time.
std::vector<const QChar*> accessibleNameTexts(const BeatGrid& grid)
{
    std::vector<const QChar*> texts;
    for (const QAbstractButton* button : grid.findChildren<QAbstractButton*>())
        texts.push_back(button->accessibleName().constData());
    return texts;
}

// Seven ticks and re-setting the same rhythm leave every name untouched, while an accent click
// renames at least one button.
TEST(BeatGrid, WhatIsLitMovingTellsScreenReadersNothingNew)
{
    EditedGrid edited(applySubdivision(buildMeter(7, 8), *findSubdivision("16")));
    BeatGrid& grid = edited.grid;
    grid.setActive(true);
    const auto before = accessibleNameTexts(grid);
    for (int beat = 0; beat < 7; ++beat) {
        grid.setNow(event(EventKind::Beat, beat, 0, beat * 0.5), event(EventKind::Sub, beat, 1, beat * 0.5 + 0.1));
        grid.setRhythm(grid.rhythm());
    }
    EXPECT_EQ(accessibleNameTexts(grid), before);
    edited.click("beat 1, accent 3");
    EXPECT_NE(accessibleNameTexts(grid), before);
}

// In 7/8 grouped 2+2+3, each group keeps its beats on one row and the third group starts a lower
// row.
TEST(BeatGrid, ANarrowBarOfGroupsWrapsOnlyBetweenWholeGroups)
{
    BeatGrid grid(buildMeter(7, 8, std::vector<int>{2, 2, 3}, "note"));
    // 400 px is used when heightForWidth returns no positive height.
    grid.resize(300, grid.heightForWidth(300) > 0 ? grid.heightForWidth(300) : 400);
    grid.show();
    QApplication::processEvents();
    std::map<int, int> rowOfBeat;
    for (QAbstractButton* button : grid.findChildren<QAbstractButton*>()) {
        const QString name = button->accessibleName();
        if (name.startsWith("beat "))
            rowOfBeat[name.section(' ', 1, 1).remove(',').toInt()] = button->mapTo(&grid, QPoint()).y();
    }
    ASSERT_EQ(rowOfBeat.size(), 7u);
    EXPECT_EQ(rowOfBeat[1], rowOfBeat[2]);
    EXPECT_EQ(rowOfBeat[3], rowOfBeat[4]);
    EXPECT_EQ(rowOfBeat[5], rowOfBeat[6]);
    EXPECT_EQ(rowOfBeat[6], rowOfBeat[7]);
    EXPECT_GT(rowOfBeat[5], rowOfBeat[1]) << "300 px hold two groups of this bar, not three";
}
