/*
 * Builds the export dialog's controls to suit the source's kind and keeps the user's picks in
 * choices_, which choices() returns. Each control reports a change through a callback. The
 * callback writes choices_ first and then sets the control's shown value itself, so what is shown
 * follows what was stored. Steppers are added only for the counts the source needs: cycles for the
 * tala, bars for the metronome, a length when a song plays on, and the gap for a setlist.
 */
#include "app/export/export_dialog.h"

#include "app/controls/labelled_field.h"
#include "app/controls/segmented_choice.h"
#include "app/controls/stepper.h"
#include "app/controls/toggle_switch.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Ties a file format to the option the segmented choice shows. The option's value string is the
// key that maps a pick back to its format.
struct FormatOption {
    AudioFileFormat format;
    ChoiceOption option;
};

const std::vector<FormatOption> formats{
    {AudioFileFormat::wav16, {"wav16", "WAV 16-bit", "For every recording program and player"}},
    {AudioFileFormat::wavFloat, {"wavfloat", "WAV 32-bit float", "The rendered samples as they are"}},
    {AudioFileFormat::flac, {"flac", "FLAC", "16-bit and lossless, about half the size"}},
};

const std::vector<ChoiceOption> rates{{"44100", "44.1 kHz", {}}, {"48000", "48 kHz", {}}};

} // namespace

ExportDialog::ExportDialog(const ExportSource& source, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Export audio");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(14);

    auto* heading =
        new QLabel(QString::fromUtf8("“%1” as an audio file").arg(QString::fromStdString(source.name)), this);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    std::vector<ChoiceOption> formatOptions;
    for (const FormatOption& row : formats)
        formatOptions.push_back(row.option);
    format_ = new SegmentedChoice(
        formatOptions,
        [this](const std::string& value) {
            choices_.format =
                std::ranges::find(formats, value, [](const FormatOption& row) { return row.option.value; })->format;
            format_->setValue(value);
        },
        SegmentedChoice::Size::Small, this);
    format_->setAccessibleName("Format");
    // Shows wav16 at the start, which is also the default of choices_.format, so the display and
    // the stored choice agree before any click.
    format_->setValue("wav16");
    layout->addWidget(new LabelledField("Format", format_, {}, this));

    rate_ = new SegmentedChoice(
        rates,
        [this](const std::string& value) {
            // The rate option values are decimal strings such as "44100", so stoi gives the rate
            // in Hz.
            choices_.sampleRate = std::stoi(value);
            rate_->setValue(value);
        },
        SegmentedChoice::Size::Small, this);
    rate_->setAccessibleName("Sample rate");
    // The starting value comes from the ExportChoices default of 48000, which is one of the two
    // offered options.
    rate_->setValue(std::to_string(choices_.sampleRate));
    layout->addWidget(new LabelledField("Sample rate", rate_, {}, this));

    // The tala stepper gets a drone hint only when the source carries the drone; otherwise it
    // passes an empty hint.
    if (source.kind == ExportSource::Kind::tala)
        addStepper("Cycles", source.drone ? "The drone sounds under the tāḷa." : QString(), {1, 999, 1}, choices_.bars,
                   true, [this](double value) { choices_.bars = static_cast<int>(value); });
    if (source.kind == ExportSource::Kind::metronome)
        addStepper("Bars", "After the count-in, with the practice automation as it is set.", {1, 999, 1}, choices_.bars,
                   true, [this](double value) { choices_.bars = static_cast<int>(value); });
    // asksLength is false for the tala and the metronome, so a dialog shows either a count stepper
    // or a length stepper, never both. The length runs from 1 to 3600 seconds in steps of 10.
    if (asksLength(source))
        addStepper("Length in seconds",
                   source.kind == ExportSource::Kind::setlist
                       ? "For each song that plays on without end (an open-ended section or a loop)."
                       : "The song plays on without end (an open-ended section or a loop).",
                   {1, 3600, 10}, choices_.openSeconds, false, [this](double value) { choices_.openSeconds = value; });
    // The gap starts at 0, so setlist songs may follow one another with no gap, and it moves in
    // half-second steps.
    if (source.kind == ExportSource::Kind::setlist)
        addStepper("Gap between songs in seconds", {}, {0, 60, 0.5}, choices_.gapSeconds, false,
                   [this](double value) { choices_.gapSeconds = value; });

    tempoMap_ = new ToggleSwitch(
        "Tempo map beside it (MIDI file)",
        [this](bool on) {
            choices_.tempoMap = on;
            tempoMap_->setOn(on);
        },
        this);
    tempoMap_->switchButton()->setToolTip(
        "For a recording program: the bars and tempo changes that line up with the clicks");
    layout->addWidget(tempoMap_);

    auto* buttons = new QDialogButtonBox(this);
    auto* exportButton = buttons->addButton(QString::fromUtf8("Export…"), QDialogButtonBox::AcceptRole);
    exportButton->setAccessibleName(QString::fromUtf8("Export…"));
    exportButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setAccessibleName("Cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Adds a labelled stepper that starts at `value`. When `whole` is set, each typed value is
// rounded; the result is shown back in the stepper and then passed to onChange. Example: typing
// 12.6 for Cycles shows and stores 13.
void ExportDialog::addStepper(const QString& label, const QString& hint, Stepper::Range range, double value, bool whole,
                              std::function<void(double)> onChange)
{
    // The stepper keeps no value of its own: it shows what it reports.
    auto self = std::make_shared<Stepper*>(nullptr);
    // The callback reaches its own stepper through the shared slot, which is filled just after
    // construction. The callback therefore relies on no report arriving while the constructor
    // runs.
    auto* stepper = new Stepper(
        label, range,
        [self, whole, onChange = std::move(onChange)](double typed) {
            const double chosen = whole ? std::round(typed) : typed;
            (*self)->setValue(chosen);
            onChange(chosen);
        },
        72, this);
    *self = stepper;
    // The start value comes from choices_, so the stepper opens on the stored default.
    stepper->setValue(value);
    layout()->addWidget(new LabelledField(label, stepper, hint, this));
}
