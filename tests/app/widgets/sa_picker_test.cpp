/*
 * Drives an SaPicker through its named note and octave combo boxes and its fine-tune slider, then
 * reads back its labels, checking that changing one of note, octave or cents keeps the other two.
 * OwnedSa passes the picker's change callback straight back into setSa, so each test sees the
 * state a real owner would hold. choose() emits activated itself because setCurrentIndex alone
 * does not emit that signal.
 */
#include "app/widgets/sa_picker.h"

#include "app/named_widget.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A picker whose owner keeps every change, as the Tala and Tuner screens do.
struct OwnedSa {
    explicit OwnedSa(double hz) : picker(hz, [this](double sa) { picker.setSa(sa); }) { picker.show(); }

    QComboBox* combo(const QString& name) { return qobject_cast<QComboBox*>(namedWidget(&picker, name)); }
    QSlider* fineTune() { return qobject_cast<QSlider*>(namedWidget(&picker, "Fine tune")); }

    void choose(const QString& name, int index)
    {
        QComboBox* box = combo(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    QString label(const QString& objectName)
    {
        for (QLabel* label : picker.findChildren<QLabel*>())
            if (label->objectName() == objectName)
                return label->text();
        // An empty string when no label has that object name, so a missing label fails the
        // comparison instead of crashing.
        return {};
    }
    QString readout() { return label("saReadout"); }
    QString cents() { return label("sliderValue"); }

    SaPicker picker;
};

} // namespace

TEST(SaPicker, ShowsNoteOctaveCentsAndKattaiAndChangesOneKeepingTheOthers)
{
    OwnedSa sa(261.63);
    EXPECT_EQ(sa.combo("Sa note")->currentText(), "C");
    EXPECT_EQ(sa.combo("Sa octave")->currentText(), "octave 4 (higher, most female voices)");
    EXPECT_EQ(sa.cents(), "0 cents");
    EXPECT_EQ(sa.readout(), QString::fromUtf8("C4 · 1 kattai · 261.6 Hz"));

    sa.choose("Sa octave", 1);
    EXPECT_NEAR(sa.picker.sa(), 130.81, 0.01);
    sa.fineTune()->setValue(sa.fineTune()->value() - 7);
    EXPECT_EQ(sa.cents(), "-7 cents");
    sa.choose("Sa note", 2);
    // D3 is 146.83 Hz, and the -7 cents kept from the slider scale it by 2^(-7/1200), written here
    // as -0.07/12.
    EXPECT_NEAR(sa.picker.sa(), 146.83 * std::pow(2, -0.07 / 12), 0.01);
    EXPECT_EQ(sa.readout().left(2), "D3");
}

TEST(SaPicker, AnOctaveTheListDoesNotOfferIsKept)
{
    OwnedSa sa(523.25); // C5, set from the tuner
    // 523.25 Hz is C5, which the octave list does not offer, so no entry is selected. Choosing G
    // still keeps octave 5, giving 783.99 Hz.
    EXPECT_EQ(sa.combo("Sa octave")->currentIndex(), -1);
    sa.choose("Sa note", 7);
    EXPECT_NEAR(sa.picker.sa(), 783.99, 0.01);
    sa.fineTune()->setValue(sa.fineTune()->value() + 12);
    EXPECT_EQ(sa.readout().left(2), "G5");
    EXPECT_EQ(sa.cents(), "+12 cents");
}
