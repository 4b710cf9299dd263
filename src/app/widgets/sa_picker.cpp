/*
 * Shows Sa as a note list, an octave list and a cents slider, above a readout line. Each control's
 * handler reads the other two values back out of sa_ through saPosition and passes all three to
 * report, which converts them to Hz and calls onChange_. sa_ and the controls change only in
 * setSa, which splits the frequency into its parts and sets each control with the combos' signals
 * blocked.
 */
#include "app/widgets/sa_picker.h"

#include "app/controls/percent_slider.h"
#include "tuner/pitch.h"
#include "tuner/sa_position.h"
#include "tuner/svara.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

namespace {

struct OctaveChoice {
    int octave;
    const char* label;
};

// Each octave number is stored as item data, so the index of an item never stands for its octave.
constexpr std::array<OctaveChoice, 3> octaveChoices{{
    {2, "octave 2 (very low)"},
    {3, "octave 3 (low, most male voices)"},
    {4, "octave 4 (higher, most female voices)"},
}};

// "+12 cents", "0 cents", "-7 cents".
QString centsText(double cents)
{
    // The plus sign is added only for positive values, and negative ones keep their own minus:
    // 12.4 gives "+12 cents" and -7 gives "-7 cents".
    const int whole = roundedInt(cents);
    return (whole > 0 ? QStringLiteral("+") : QString()) + QString::number(whole) + " cents";
}

} // namespace

SaPicker::SaPicker(double saHz, std::function<void(double)> onChange, QWidget* parent)
    : QWidget(parent), onChange_(std::move(onChange))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* choices = new QHBoxLayout;
    choices->setSpacing(8);
    note_ = new QComboBox(this);
    note_->setAccessibleName("Sa note");
    // The items follow the order of noteNames, and the item index is used as the pitch class both
    // ways, so the two orders must match.
    for (std::string_view name : noteNames)
        note_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    octave_ = new QComboBox(this);
    octave_->setAccessibleName("Sa octave");
    for (const OctaveChoice& choice : octaveChoices)
        octave_->addItem(QString::fromUtf8(choice.label), choice.octave);
    octave_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The long octave names are cut short in a narrow column rather than widening it.
    octave_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    octave_->setMinimumContentsLength(16);
    choices->addWidget(note_);
    choices->addWidget(octave_, 1);
    layout->addLayout(choices);

    fineTune_ = new PercentSlider(
        "Fine tune", {-50, 50, 1},
        [this](double cents) {
            const SaPosition position = saPosition(sa_);
            report(position.pitchClass, position.octave, roundedInt(cents));
        },
        centsText, this);
    layout->addWidget(fineTune_);

    readout_ = new QLabel(this);
    readout_->setObjectName("saReadout");
    layout->addWidget(readout_);

    // activated is emitted only for a choice the user makes, so the index changes made in setSa
    // report nothing.
    connect(note_, &QComboBox::activated, this, [this](int index) {
        const SaPosition position = saPosition(sa_);
        report(index, position.octave, position.cents);
    });
    connect(octave_, &QComboBox::activated, this, [this](int index) {
        const SaPosition position = saPosition(sa_);
        // The octave comes from the item's data, not from its position in the list.
        report(position.pitchClass, octave_->itemData(index).toInt(), position.cents);
    });
    setSa(saHz);
}

void SaPicker::setSa(double saHz)
{
    sa_ = saHz;
    const SaPosition position = saPosition(saHz);
    const QSignalBlocker quietNote(note_);
    const QSignalBlocker quietOctave(octave_);
    note_->setCurrentIndex(position.pitchClass);
    // An octave not in the list makes findData return -1 and leaves no item selected; the octave
    // itself stays in sa_, and the other handlers pass it on.
    octave_->setCurrentIndex(octave_->findData(position.octave));
    fineTune_->setValue(position.cents);
    const QString name = note_->itemText(position.pitchClass) + QString::number(position.octave);
    // The readout shows the note's item text followed by its octave, then the kattai name, then
    // the frequency to one decimal.
    readout_->setText(name + QString::fromUtf8(" · ") + QString::fromStdString(kattaiName(saHz)) +
                      QString::fromUtf8(" · ") + QString::number(saHz, 'f', 1) + " Hz");
}

void SaPicker::report(int pitchClass, int octave, int cents)
{
    // Without a callback, a change is dropped and the picker keeps showing the old Sa.
    if (onChange_)
        onChange_(saHz(SaPosition{pitchClass, octave, cents}));
}
