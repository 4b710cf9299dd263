/*
 * Shows the note mode: the cents gauge, reading lines for note, octave, cents, nearest string,
 * frequency and svara, and one button per string of the chosen tuning. show() runs with each
 * reading. It rebuilds the string buttons only when the tuning, Sa or A4 changes and the resulting
 * targets or labels differ. It measures the pitch against the nearest string when one is found,
 * and otherwise against the nearest note. It restyles the buttons only when the nearest string,
 * the in-tune state or the sounding tone changes. Tapping a string passes its index to the
 * callback.
 */
#include "app/tuner/note_view.h"

#include "app/controls/flow_layout.h"
#include "app/controls/theme.h"
#include "app/tuner/cents_gauge.h"
#include "app/tuner/reading_lines.h"
#include "app/tuner/tuner_look.h"
#include "tuner/pitch.h"
#include "tuner/svara.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString svaraLine(const TunerSettings& settings, const SvaraPosition& svara)
{
    QString line = QString::fromUtf8(svaraName(settings, svara.index));
    // A negative sthayi marks the lower octave and a positive one the upper; zero adds no mark.
    if (svara.sthayi < 0)
        line += " (mandra)";
    else if (svara.sthayi > 0)
        line += QString::fromUtf8(" (tāra)");
    return line + " " + tuner::signedCents(svara.cents) + QString::fromUtf8("¢ from Sa");
}

} // namespace

std::vector<QString> stringLabels(const Tuning& tuning)
{
    std::vector<QString> labels;
    // Absolute notes take precedence. Relative offsets are labelled by the short svara form of
    // their pitch class. With neither, the list is empty.
    if (tuning.notes)
        for (const int note : *tuning.notes)
            labels.push_back(QString::fromStdString(midiName(note)));
    else if (tuning.relative)
        for (const int offset : *tuning.relative)
            labels.push_back(QString::fromUtf8(svaraTable[static_cast<std::size_t>(pitchClass(offset))].shortForm));
    return labels;
}

NoteView::NoteView(std::function<void(int)> onString, QWidget* parent) : QWidget(parent), onString_(std::move(onString))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    gauge_ = new CentsGauge(this);
    layout->addWidget(gauge_, 0, Qt::AlignHCenter);

    lines_ = new ReadingLines(this);
    name_ = lines_->makeLabel("noteName", "Note");
    octave_ = lines_->makeLabel("noteOctave", "Octave");
    cents_ = lines_->makeLabel("centsLine", "Cents");
    toString_ = lines_->makeLabel("toString", "Nearest string");
    frequency_ = lines_->makeLabel("frequency", "Frequency");
    svara_ = lines_->makeLabel("svaraLine", "Svara");
    svara_->setWordWrap(true);
    svara_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lines_->addLine({name_, octave_}, 0, 112, 96);
    lines_->addLine({cents_, toString_}, 8, 32, 32);
    lines_->addLine({frequency_}, 0, 28, 28);
    lines_->addLine({svara_}, 0, 24, 44);
    layout->addWidget(lines_);

    strings_ = new QWidget(this);
    new FlowLayout(strings_, 8, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(strings_);
}

void NoteView::setNarrow(bool narrow)
{
    narrow_ = narrow;
    // The gauge asks for a smaller scale in a narrow column.
    gauge_->setScale(narrow ? 1.25 : 1.5);
    lines_->setNarrow(narrow);
    for (QPushButton* button : stringButtons_)
        button->setFixedWidth(narrow ? 48 : 80);
}

void NoteView::makeStrings(const std::vector<QString>& labels, const std::vector<double>& targets)
{
    // Deleting each button also takes it out of the flow layout, so the clear() below leaves no
    // dangling pointers.
    for (QPushButton* button : stringButtons_)
        delete button;
    stringButtons_.clear();
    stringLabels_ = labels;
    targets_ = targets;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto* button = new QPushButton(strings_);
        button->setObjectName("stringButton");
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip("Play this pitch");
        // Example: the first string with the label E2 is read as "String 1: E2".
        button->setAccessibleName("String " + QString::number(i + 1) + ": " + labels[i]);
        button->setAccessibleDescription(tuner::hzFigure(targets[i]) + " Hz");
        button->setFixedSize(narrow_ ? 48 : 80, 56);
        auto* column = new QVBoxLayout(button);
        column->setContentsMargins(0, 6, 0, 6);
        column->setSpacing(0);
        auto* note = new QLabel(labels[i], button);
        note->setObjectName("stringNote");
        auto* hz = new QLabel(tuner::hzFigure(targets[i]), button);
        hz->setObjectName("stringHz");
        for (QLabel* part : {note, hz}) {
            part->setAlignment(Qt::AlignCenter);
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->addWidget(part);
        }
        // The index is captured by value, so each button reports its own string.
        connect(button, &QPushButton::clicked, this, [this, i] { onString_(static_cast<int>(i)); });
        strings_->layout()->addWidget(button);
        button->show();
        stringButtons_.push_back(button);
    }
    strings_->setVisible(!targets.empty());
    // Resetting the cached look makes the next show() style the new buttons, even if the reading
    // has not changed.
    look_.reset();
}

void NoteView::show(const TunerSettings& settings, double sa, std::optional<double> pitch, bool listening,
                    const std::string& sounding)
{
    const Tuning& tuning = chosenTuning(settings);
    const StringsFor stringsFor{&tuning, sa, settings.a4};
    // The check compares the tuning's address with Sa and A4, which is cheap enough to run on
    // every reading.
    if (stringsFor != stringsFor_) {
        stringsFor_ = stringsFor;
        std::vector<double> targets = targetFrequencies(tuning, sa, settings.a4);
        std::vector<QString> labels = stringLabels(tuning);
        // New inputs that produce the same targets and labels keep the existing buttons.
        if (targets != targets_ || labels != stringLabels_)
            makeStrings(labels, targets);
    }
    const std::vector<double>& targets = targets_;

    std::optional<NearestNote> note;
    std::optional<NearestTarget> target;
    std::optional<double> shown;
    if (pitch) {
        note = nearestNote(*pitch, settings.a4);
        target = nearestTarget(*pitch, targets);
        // When a string is found, the gauge and the cents line measure against that string's
        // target rather than the note's cents.
        shown = target ? target->cents : static_cast<double>(note->cents);
    }
    // The in-tune test uses the same cents the gauge shows, so the line's style and the needle's
    // colour agree.
    const bool inTune = shown && std::abs(*shown) <= tuner::inTuneCents;

    const QString noteName = note ? QString::fromStdString(note->name) : QString::fromUtf8("–");
    lines_->setText(name_, noteName);
    lines_->setText(octave_, note ? QString::number(note->octave) : QString());
    if (shown)
        lines_->setText(cents_, tuner::centsText(*shown));
    else
        lines_->setText(cents_, listening ? "play a note" : "tap Start listening");
    // The nearest-string label is hidden without a target.
    toString_->setVisible(target.has_value());
    lines_->setText(toString_, target ? "to string " + QString::number(target->index + 1) : QString());
    lines_->setText(frequency_, pitch ? tuner::hzFigure(*pitch) + " Hz" : QString());
    lines_->setText(svara_, pitch ? svaraLine(settings, svaraPosition(*pitch, sa)) : QString());

    // The gauge is live whenever there is a pitch. Its spoken text is the note name, the octave,
    // and then the cents line.
    gauge_->setReading(shown, pitch.has_value(),
                       note ? noteName + QString::number(note->octave) + ", " + cents_->text() : QString());

    // −1 stands for no nearest string, and it matches no button index.
    const Look look{target ? target->index : -1, inTune, sounding};
    if (look_ == look)
        return;
    look_ = look;
    theme::setStyleFlag(cents_, "inTune", inTune);
    for (std::size_t i = 0; i < stringButtons_.size(); ++i) {
        QPushButton* button = stringButtons_[i];
        const bool nearest = look.nearest == static_cast<int>(i);
        theme::setStyleFlag(button, "nearest", nearest && !inTune);
        theme::setStyleFlag(button, "inTune", nearest && inTune);
        // A sounding tone named "t" plus an index marks that string; for example, "t0" marks the
        // first.
        theme::setStyleFlag(button, "sounding", sounding == "t" + std::to_string(i));
    }
}
