/*
 * Exercises TempoControl through its named plus button, its slider, and the line edit that a
 * double-click on the bpm figures opens. OwnedTempo records every reported bpm and feeds it back
 * through setBpm, as an owning screen would, starting each case at 70 bpm. The tests check that
 * steps clamp at 600 while the slider rests at its 240 end, that repeating a tempo reports
 * nothing, and that typed text is rounded, clamped, rejected or abandoned with Escape.
 */
#include "app/widgets/tempo_control.h"

#include "app/named_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A control whose owner takes every change, as a screen does.
struct OwnedTempo {
    OwnedTempo()
        : control({{2}, 10, 240}, [this](double bpm) {
              reports.push_back(bpm);
              control.setBpm(bpm);
          })
    {
        control.setBpm(70);
        control.show();
    }

    // The label is found by its text, so this returns null whenever the shown figures differ from
    // bpm() formatted by QString::number plus " bpm".
    QLabel* figures() { return qobject_cast<QLabel*>(namedWidget(&control, QString::number(control.bpm()) + " bpm")); }

    void type(const QString& text, Qt::Key finish)
    {
        QTest::mouseDClick(figures(), Qt::LeftButton);
        auto* field = qobject_cast<QLineEdit*>(namedWidget(&control, "Type a tempo"));
        // An ASSERT in a void helper returns only from this helper, so the calling test carries on
        // after a failure.
        ASSERT_NE(field, nullptr);
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, finish);
    }

    TempoControl control;
    std::vector<double> reports;
};

} // namespace

TEST(TempoControl, StepsAndTheSliderPassTheTempoClampAndTheSliderRestsAtItsEnd)
{
    OwnedTempo tempo;
    QTest::mouseClick(qobject_cast<QPushButton*>(namedWidget(&tempo.control, "plus 2 bpm")), Qt::LeftButton);
    EXPECT_EQ(tempo.reports, std::vector<double>{72});
    // setBpm reports nothing, and 599 plus a step of 2 would be 601, so the next click reports the
    // clamped 600.
    tempo.control.setBpm(599);
    QTest::mouseClick(qobject_cast<QPushButton*>(namedWidget(&tempo.control, "plus 2 bpm")), Qt::LeftButton);
    EXPECT_EQ(tempo.reports.back(), 600);
    EXPECT_EQ(qobject_cast<QSlider*>(tempo.control.slider())->value(), 240);
    QTest::mouseClick(qobject_cast<QPushButton*>(namedWidget(&tempo.control, "plus 2 bpm")), Qt::LeftButton);
    // Only 72 and 600 were reported, since the direct setBpm(599) does not go through the
    // callback.
    EXPECT_EQ(tempo.reports.size(), 2u) << "the same tempo again reports nothing";
}

TEST(TempoControl, ADoubleClickLetsTheTempoBeTypedAndEscapeKeepsTheOld)
{
    struct Case {
        QString typed;
        Qt::Key finish;
        double expected;
    };
    for (const Case& c :
         {Case{"96.25", Qt::Key_Return, 96.3}, Case{"1000", Qt::Key_Enter, 600}, Case{"3", Qt::Key_Return, 10},
          Case{"fast", Qt::Key_Return, 70}, Case{"120", Qt::Key_Escape, 70}}) {
        OwnedTempo tempo;
        tempo.type(c.typed, c.finish);
        EXPECT_EQ(tempo.control.bpm(), c.expected) << c.typed.toStdString();
        EXPECT_NE(tempo.figures(), nullptr) << "the figures are back";
    }
}
