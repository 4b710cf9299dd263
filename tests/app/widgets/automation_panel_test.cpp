/*
 * Tests AutomationPanel by clicking its named buttons and moving its Chance slider, then checking
 * the patches and count-in values it reports and the rows it shows afterwards. KeptPanel plays the
 * owning screen: each callback records what it got, merges it into the kept state with patched(),
 * and hands the result back through setAutomation or setCountInBars. Rows appear and disappear
 * only through that hand-back, so the visible-label checks depend on it. labelTexts collects the
 * texts of labels visible within the panel, so labels of hidden rows never count.
 */
#include "app/widgets/automation_panel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "app/named_widget.h"

namespace {

// The panel as the Metronome screen keeps it: patches laid over its automation and handed back.
struct KeptPanel {
    // panel is the last member, so automation, countInBars and both vectors are already
    // initialised when it is built and its callbacks capture this.
    explicit KeptPanel(Automation start = defaultAutomation(), int countIn = 0)
        : automation(start),
          countInBars(countIn),
          panel(
              start,
              [this](const AutomationPatch& patch) {
                  // Each patch is kept as reported, then merged into the kept state and handed
                  // back so the panel redraws from the merged record.
                  patches.push_back(patch);
                  automation = patched(automation, patch);
                  panel.setAutomation(automation);
              },
              countIn,
              [this](int bars) {
                  // A count-in change takes a separate path from patches, so count-in clicks leave
                  // patches empty.
                  countIns.push_back(bars);
                  countInBars = bars;
                  panel.setCountInBars(bars);
              })
    {
        // Shown so that clicks reach laid-out widgets and isVisibleTo reflects which rows are
        // open.
        panel.show();
    }

    void click(const QString& name)
    {
        auto* target = qobject_cast<QAbstractButton*>(namedWidget(&panel, name));
        // An ASSERT inside this void helper returns only from click, so the calling test goes on
        // after a missing name.
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    Automation automation;
    int countInBars;
    std::vector<AutomationPatch> patches;
    std::vector<int> countIns;
    AutomationPanel panel;
};

QStringList labelTexts(const QWidget& panel)
{
    QStringList texts;
    for (QLabel* label : panel.findChildren<QLabel*>())
        if (label->isVisibleTo(&panel))
            texts << label->text();
    return texts;
}

} // namespace

// Each switch reports its own record whole, including its default values, and leaves the other
// records out of the patch.
TEST(AutomationPanel, SwitchesReportTheirRecordWholeAndShowTheirRows)
{
    KeptPanel kept;
    EXPECT_TRUE(labelTexts(kept.panel).contains("Practice automation"));
    EXPECT_EQ(namedWidget(&kept.panel, "increase bpm step"), nullptr) << "trainer rows hide while it is off";

    // Switching the trainer on yields one patch holding only the trainer record, with step 4,
    // every 4 bars and a 200 bpm ceiling.
    kept.click("Tempo trainer (speed up)");
    ASSERT_EQ(kept.patches.size(), 1u);
    const AutomationPatch& patch = kept.patches[0];
    ASSERT_TRUE(patch.trainer.has_value());
    EXPECT_FALSE(patch.gap.has_value());
    EXPECT_FALSE(patch.randomMute.has_value());
    EXPECT_TRUE(patch.trainer->on);
    EXPECT_EQ(patch.trainer->stepBpm, 4);
    EXPECT_EQ(patch.trainer->everyBars, 4);
    EXPECT_EQ(patch.trainer->maxBpm, 200);
    EXPECT_NE(namedWidget(&kept.panel, "increase bpm step"), nullptr);
    for (const char* text : {"add bpm", "every bars", "up to bpm"})
        EXPECT_TRUE(labelTexts(kept.panel).contains(text)) << text;

    kept.click("Gap trainer (silent bars)");
    ASSERT_TRUE(kept.patches.back().gap.has_value());
    EXPECT_TRUE(kept.patches.back().gap->on);
    EXPECT_EQ(kept.patches.back().gap->playBars, 3);
    for (const char* text : {"play bars", "silent bars"})
        EXPECT_TRUE(labelTexts(kept.panel).contains(text)) << text;

    kept.click("Random silent beats");
    ASSERT_TRUE(kept.patches.back().randomMute.has_value());
    EXPECT_TRUE(kept.patches.back().randomMute->on);
    EXPECT_NE(namedWidget(&kept.panel, "Chance"), nullptr);

    // A second click switches the trainer off and its rows close again.
    kept.click("Tempo trainer (speed up)");
    EXPECT_FALSE(kept.patches.back().trainer->on);
    EXPECT_EQ(namedWidget(&kept.panel, "increase bpm step"), nullptr);
}

// Each stepper yields exactly one patch and moves a single member by one step, clamped at the ends
// of its range.
TEST(AutomationPanel, SteppersChangeOneMemberWithinTheirRanges)
{
    // All three records are on so every stepper row is shown; a step of 20 and one silent bar put
    // two steppers at a range end.
    Automation all = defaultAutomation();
    all.trainer.on = all.gap.on = all.randomMute.on = true;
    all.trainer.stepBpm = 20;
    all.gap.muteBars = 1;

    struct Case {
        const char* button;
        std::function<double(const Automation&)> member;
        double expected;
    };
    const std::vector<Case> cases = {
        {"increase bpm step", [](const Automation& a) { return a.trainer.stepBpm; }, 20}, // at its top
        {"decrease bpm step", [](const Automation& a) { return a.trainer.stepBpm; }, 19},
        {"decrease every bars", [](const Automation& a) { return a.trainer.everyBars; }, 3},
        {"increase max bpm", [](const Automation& a) { return a.trainer.maxBpm; }, 205}, // steps of 5
        {"increase play bars", [](const Automation& a) { return a.gap.playBars; }, 4},
        {"decrease silent bars", [](const Automation& a) { return a.gap.muteBars; }, 1}, // at its bottom
        {"increase silent bars", [](const Automation& a) { return a.gap.muteBars; }, 2},
    };
    for (const Case& c : cases) {
        // A fresh panel per case, so every press starts from the same all.
        KeptPanel kept(all);
        kept.click(c.button);
        ASSERT_EQ(kept.patches.size(), 1u) << c.button;
        EXPECT_EQ(c.member(kept.automation), c.expected) << c.button;
        // Only the one record changes; the others stay as they were.
        Automation others = kept.automation;
        // Putting back each record the patch carried, the remaining members must still equal their
        // starting values.
        if (kept.patches[0].trainer)
            others.trainer = all.trainer;
        if (kept.patches[0].gap)
            others.gap = all.gap;
        EXPECT_EQ(others.trainer.stepBpm, all.trainer.stepBpm) << c.button;
        EXPECT_EQ(others.gap.playBars, all.gap.playBars) << c.button;
        EXPECT_EQ(others.gap.muteBars, all.gap.muteBars) << c.button;
        EXPECT_TRUE(kept.automation.trainer.on && kept.automation.gap.on) << c.button;
    }
}

// Starting at 3, two presses both report 4, and five presses down end at 0.
TEST(AutomationPanel, CountInGoesFromNoneToFourBars)
{
    KeptPanel kept(defaultAutomation(), 3);
    EXPECT_TRUE(labelTexts(kept.panel).contains("Count-in bars"));
    kept.click("increase count-in bars");
    kept.click("increase count-in bars");
    // The press at the top still reports, repeating 4 rather than going to 5.
    EXPECT_EQ(kept.countIns, (std::vector<int>{4, 4}));
    for (int i = 0; i < 5; ++i)
        kept.click("decrease count-in bars");
    EXPECT_EQ(kept.countIns.back(), 0);
    // Count-in presses never produce an automation patch.
    EXPECT_TRUE(kept.patches.empty());
}

TEST(AutomationPanel, ChanceMovesInStepsOfFiveAndReadsAsPercent)
{
    Automation automation = defaultAutomation();
    automation.randomMute.on = true;
    KeptPanel kept(automation);
    auto* chance = qobject_cast<QSlider*>(namedWidget(&kept.panel, "Chance"));
    ASSERT_NE(chance, nullptr);
    EXPECT_TRUE(labelTexts(kept.panel).contains("20%"));
    // Moving by singleStep takes the chance from 20 to 25 percent, and the panel's label follows.
    chance->setValue(chance->value() + chance->singleStep()); // one press of an arrow key
    ASSERT_EQ(kept.patches.size(), 1u);
    ASSERT_TRUE(kept.patches[0].randomMute.has_value());
    EXPECT_EQ(kept.patches[0].randomMute->percent, 25);
    EXPECT_TRUE(kept.patches[0].randomMute->on);
    EXPECT_TRUE(labelTexts(kept.panel).contains("25%"));
    // The slider's maximum reads back as a chance of 80 percent.
    chance->setValue(chance->maximum());
    EXPECT_EQ(kept.automation.randomMute.percent, 80);
}
