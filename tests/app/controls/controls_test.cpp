/*
 * Tests the shared controls through what a user or a screen reader does: clicks, typing, slider
 * moves and accessible actions. Each control reports a change to its owner's callback; the switch
 * and the segmented choice show a new state only when the owner sets it back, so some tests wire
 * the callback to setValue or setOn and others leave it out to check that the shown state stays.
 * The last test lays cards out in a grid and checks the tab order setTabOrderAsRead gives.
 */
#include "app/controls/card.h"
#include "app/controls/choice_button.h"
#include "app/controls/percent_slider.h"
#include "app/controls/play_button.h"
#include "app/controls/reading_order.h"
#include "app/controls/segmented_choice.h"
#include "app/controls/stepper.h"
#include "app/controls/toggle_switch.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

TEST(StepperRule, ClampsAndKeepsTwoDecimalsRoundingHalvesUp)
{
    struct Case {
        double x, min, max, expected;
    };
    // Halves round toward positive infinity: 0.125 becomes 0.13 but -0.125 becomes -0.12; 1 is
    // raised to the minimum 20 and 700 lowered to the maximum 600.
    const std::vector<Case> cases = {
        {1, 20, 600, 20},    {1.237, 0, 600, 1.24},  {700, 20, 600, 600},
        {0.125, 0, 1, 0.13}, {-0.125, -1, 1, -0.12}, {99.994, 0, 600, 99.99},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(stepperValue(c.x, c.min, c.max), c.expected) << c.x;
}

TEST(Stepper, ReportsEveryChangeThroughTheRule)
{
    std::vector<double> reported;
    Stepper stepper("bpm", {20, 600, 1}, [&](double v) { reported.push_back(v); });
    stepper.setValue(600);
    EXPECT_EQ(stepper.decreaseButton()->accessibleName(), "decrease bpm");
    EXPECT_EQ(stepper.increaseButton()->accessibleName(), "increase bpm");
    // The decrease button shows U+2212, the minus sign, not an ASCII hyphen.
    EXPECT_EQ(stepper.decreaseButton()->text(), QString::fromUtf8("\u2212"));

    // The callback only records, so the value stays 600: increase reports 600 clamped, and
    // decrease reports 599.
    QTest::mouseClick(stepper.increaseButton(), Qt::LeftButton);
    QTest::mouseClick(stepper.decreaseButton(), Qt::LeftButton);
    ASSERT_EQ(reported, (std::vector<double>{600, 599}));

    // Typing reports at once, on every change of the text; an empty text reports nothing.
    reported.clear();
    stepper.field()->clear();
    QTest::keyClicks(stepper.field(), "1");
    QTest::keyClick(stepper.field(), Qt::Key_Backspace);
    // Only the "1" reported, raised to the minimum 20; the cleared field and the backspace left it
    // empty.
    EXPECT_EQ(reported, std::vector<double>{20});

    std::vector<double> fine;
    Stepper step("step", {0, 600, 1}, [&](double v) { fine.push_back(v); });
    step.field()->clear();
    QTest::keyClicks(step.field(), "1.237");
    ASSERT_FALSE(fine.empty());
    // Each keystroke reports; the last, 1.237, is kept to two decimals as 1.24.
    EXPECT_EQ(fine.back(), 1.24);
}

TEST(Stepper, KeepsWhatIsTypedWhileTheFieldHasFocus)
{
    Stepper* stepper = nullptr;
    // The lambda reads the pointer, which is set just below, before any change can call it.
    Stepper owned("bpm", {20, 600, 1}, [&](double v) { stepper->setValue(v); });
    stepper = &owned;
    owned.show();
    QApplication::setActiveWindow(&owned);
    owned.setValue(100);
    owned.field()->setFocus();
    owned.field()->selectAll();
    QTest::keyClicks(owned.field(), "15");
    EXPECT_EQ(owned.field()->text(), "15");
    // The owner writes back 15 raised to 20, yet the focused field keeps "15" so the next digit
    // can still make 150.
    EXPECT_EQ(owned.value(), 20);
    QTest::keyClicks(owned.field(), "0");
    EXPECT_EQ(owned.value(), 150);
    // Past the maximum no more digits can make it right: the field shows the value at once.
    QTest::keyClicks(owned.field(), "0");
    // The typed 1500 is clamped to 600.
    EXPECT_EQ(owned.value(), 600);
    EXPECT_EQ(owned.field()->text(), "600");
}

TEST(PercentSlider, ShowsARoundedPercentageOrTheFormattersText)
{
    double reported = -1;
    PercentSlider plain("Volume", {0, 1, 0.01}, [&](double v) { reported = v; });
    plain.setValue(0.6);
    EXPECT_EQ(plain.valueText(), "60%");
    EXPECT_EQ(plain.slider()->accessibleName(), "Volume");
    // From 0.6, seven units up report 0.67, so one slider unit is one 0.01 step here.
    plain.slider()->setValue(plain.slider()->value() + 7);
    EXPECT_DOUBLE_EQ(reported, 0.67);

    PercentSlider chance(
        "Chance", {5, 80, 5}, [&](double v) { reported = v; }, [](double v) { return QString::number(v) + "%"; });
    chance.setValue(25);
    EXPECT_EQ(chance.valueText(), "25%");
    chance.slider()->setValue(chance.slider()->value() + 3); // a drag between steps
    // 25 plus 3 units is 28, which reports a multiple of the 5 step, 30.
    EXPECT_EQ(reported, 30);
}

TEST(PercentSlider, ScreenReadersReadTheValueInTheUnitsShown)
{
    PercentSlider volume("Volume", {0, 1, 0.01}, {});
    volume.setValue(0.85);
    PercentSlider chance("Chance", {5, 80, 5}, {}, [](double v) { return QString::number(v) + "%"; });
    chance.setValue(20);
    // The accessible value is in the shown units, so volume 0.85 reads 85, and the description is
    // the shown text.
    for (auto [slider, value, text] : {std::tuple{&volume, 85, "85%"}, std::tuple{&chance, 20, "20%"}}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider->slider());
        ASSERT_NE(accessible->valueInterface(), nullptr);
        EXPECT_EQ(accessible->valueInterface()->currentValue().toInt(), value);
        EXPECT_EQ(accessible->text(QAccessible::Description), text);
    }
}

TEST(SegmentedChoice, ReportsTheClickedOptionEvenWhenSelected)
{
    std::vector<std::string> reported;
    SegmentedChoice choice({{"note", "every note", {}}, {"group", "each group", "one click per group"}},
                           [&](const std::string& v) { reported.push_back(v); });
    choice.setValue("group");
    // Clicking the already selected "group" still reports it, so the owner hears every click.
    QTest::mouseClick(choice.button("group"), Qt::LeftButton);
    QTest::mouseClick(choice.button("note"), Qt::LeftButton);
    EXPECT_EQ(reported, (std::vector<std::string>{"group", "note"}));
    // The callback never calls setValue, so "group" stays shown as selected after "note" is
    // clicked.
    EXPECT_TRUE(choice.button("group")->property("selected").toBool());
    EXPECT_EQ(choice.button("group")->toolTip(), "one click per group");
}

TEST(ToggleSwitch, ReportsTheOppositeStateAndWaitsForTheOwner)
{
    std::vector<bool> reported;
    ToggleSwitch toggle("Random silent beats", [&](bool on) { reported.push_back(on); });
    toggle.setOn(true);
    QTest::mouseClick(toggle.switchButton(), Qt::LeftButton);
    EXPECT_EQ(reported, std::vector<bool>{false});
    // The switch stays on: only the owner's setOn changes what it shows.
    EXPECT_TRUE(toggle.switchButton()->isChecked());
    EXPECT_EQ(toggle.switchButton()->accessibleName(), "Random silent beats");
}

// What a screen reader does: the first action the button offers, through its accessible interface.
void activateAccessibly(QWidget* widget, const QString& action)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // The action must be offered before it is done, so a missing action fails here rather than
    // doing nothing.
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(action));
    accessible->actionInterface()->doAction(action);
    QTest::qWait(150); // a press is an animated click
}

TEST(SegmentedChoice, ScreenReadersSeeRadioButtonsAndChooseThroughThem)
{
    std::string value = "note";
    SegmentedChoice choice({{"note", "every note", {}}, {"group", "each group", {}}},
                           [&](const std::string& v) { value = v; });
    choice.setValue(value);
    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(choice.button("note"));
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(choice.button("group"));
    EXPECT_EQ(note->role(), QAccessible::RadioButton);
    EXPECT_TRUE(note->state().checked);
    EXPECT_FALSE(group->state().checked);

    // A screen reader's toggle on a radio button chooses that option.
    activateAccessibly(choice.button("group"), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(value, "group");
}

TEST(SegmentedChoice, AnOwnerThatKeepsItsValueKeepsTheSelectionShown)
{
    SegmentedChoice choice({{"a", "A", {}}, {"b", "B", {}}}, [](const std::string&) {});
    choice.setValue("a");
    activateAccessibly(choice.button("b"), QAccessibleActionInterface::toggleAction());
    // The owner ignores the choice, so "a" stays checked and "b" stays unchecked.
    EXPECT_TRUE(choice.button("a")->isChecked());
    EXPECT_FALSE(choice.button("b")->isChecked());
}

TEST(ToggleSwitch, AScreenReadersToggleReportsToTheOwner)
{
    bool stored = false;
    ToggleSwitch* toggle = nullptr;
    ToggleSwitch owned("Flash the screen on the one", [&](bool on) {
        stored = on;
        toggle->setOn(on);
    });
    toggle = &owned;
    activateAccessibly(owned.switchButton(), QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(stored);
    EXPECT_TRUE(owned.switchButton()->isChecked());
    // The first toggle turned the switch on through setOn, so the second reports off.
    activateAccessibly(owned.switchButton(), QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(stored);
}

TEST(PlayButton, NamesItsActionAndItsKey)
{
    int clicks = 0;
    PlayButton button([&] { ++clicks; }, PlayButton::Size::Big);
    EXPECT_EQ(button.accessibleName(), "Start");
    EXPECT_EQ(button.toolTip(), "Start (Space)");
    EXPECT_EQ(button.width(), PlayButton([] {}, PlayButton::Size::Normal).width() + 32); // 80 px against 48 px
    // setPlaying does not call the action: after it and one click the count is 1.
    button.setPlaying(true);
    EXPECT_EQ(button.accessibleName(), "Stop");
    EXPECT_EQ(button.toolTip(), "Stop (Space)");
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(ReadingOrder, RowsLeftToRightAndACardWholeBeforeTheCardBesideIt)
{
    // A field and a button on one line over two cards side by side, each holding two lines.
    QWidget page;
    auto button = [](const QString& name, QWidget* parent) {
        auto* made = new QPushButton(name, parent);
        made->setAccessibleName(name);
        return made;
    };
    auto* grid = new QGridLayout(&page);
    auto* field = new QLineEdit(&page);
    grid->addWidget(field, 0, 0);
    grid->addWidget(button("top right", &page), 0, 1);
    for (int side = 0; side < 2; ++side) {
        auto* card = new Card({}, &page);
        for (const char* line : {" 1", " 2"})
            card->body()->addWidget(button((side == 0 ? "left" : "right") + QString(line), card));
        grid->addWidget(card, 1, side);
    }
    // The page is shown and its events processed so the layouts give each widget its place before
    // the order is set.
    page.resize(600, 400);
    page.show();
    QApplication::processEvents();
    setTabOrderAsRead({&page});

    std::vector<QString> walked;
    QWidget* at = field;
    // Each step follows the focus chain past widgets without tab focus to the next one the Tab key
    // reaches.
    for (int i = 0; i < 5; ++i) {
        do
            at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus));
        walked.push_back(at->accessibleName());
    }
    // The top row comes first, then all of the left card before the right card beside it.
    EXPECT_EQ(walked, (std::vector<QString>{"top right", "left 1", "left 2", "right 1", "right 2"}));
}
