/*
 * Keeps rhythm_ as the rhythm last handed in through setRhythm. A drop-down choice reports
 * rhythmForChoice's rhythm and a signature reports buildMeter's; a grouping or subdivision is
 * built on rhythm_'s signature. A report changes neither rhythm_ nor the shown choice until the
 * owner calls setRhythm. The exceptions: rejected signature text is put back, and a new signature
 * clears the grouping text.
 */
#include "app/songs/rhythm_picker.h"

#include "app/controls/flow_layout.h"
#include "app/songs/rhythm_choices.h"
#include "rhythm/meter.h"
#include "rhythm/subdivision.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <utility>

namespace {

// The Metronome screen's bounds for a bar: 1 to 32 beats over 2, 4, 8 or 16.
constexpr int kMaxNumerator = 32;
bool knownDenominator(int den)
{
    return den == 2 || den == 4 || den == 8 || den == 16;
}

QString signatureText(const Rhythm& rhythm)
{
    return QString::number(rhythm.num) + "/" + QString::number(rhythm.den);
}

bool takesGrouping(const Rhythm& rhythm)
{
    // For example, 7/8 takes a grouping, while 3/8 and 7/4 do not.
    return rhythm.den >= 8 && rhythm.num > 3;
}

// Makes an entry a group's name that cannot be chosen.
void makeHeading(QComboBox* box, int index)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(box->model())) {
        QStandardItem* item = model->item(index);
        // With both flags cleared, the entry can be neither selected nor activated; bold marks it
        // as a group's name.
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
}

} // namespace

RhythmPicker::RhythmPicker(const Rhythm& rhythm, RhythmChanged onChange, QWidget* parent)
    : QWidget(parent), rhythm_(rhythm), onChange_(std::move(onChange))
{
    auto* layout = new FlowLayout(this, 8);
    layout->setContentsMargins(0, 0, 0, 0);

    choice_ = new QComboBox(this);
    choice_->setAccessibleName("Rhythm");
    const auto& choices = rhythmChoices();
    for (const RhythmChoice& entry : choices) {
        choice_->addItem(QString::fromStdString(entry.label), QString::fromStdString(entry.value));
        if (entry.heading)
            makeHeading(choice_, choice_->count() - 1);
    }
    choice_->setMaxVisibleItems(16);
    connect(choice_, &QComboBox::activated, this, &RhythmPicker::chooseRhythm);
    layout->addWidget(choice_);

    signature_ = new QLineEdit(this);
    signature_->setAccessibleName("Time signature");
    signature_->setFixedWidth(64);
    signature_->setAlignment(Qt::AlignCenter);
    connect(signature_, &QLineEdit::editingFinished, this, &RhythmPicker::readSignature);
    layout->addWidget(signature_);

    grouping_ = new QLineEdit(this);
    grouping_->setAccessibleName("Grouping");
    grouping_->setPlaceholderText("2+2+3");
    grouping_->setFixedWidth(84);
    connect(grouping_, &QLineEdit::editingFinished, this, &RhythmPicker::readGrouping);
    layout->addWidget(grouping_);

    subdivision_ = new QComboBox(this);
    subdivision_->setAccessibleName("Subdivision");
    subdivision_->addItem(QString::fromUtf8("Subdivision…"));
    makeHeading(subdivision_, 0);
    for (const Subdivision& row : subdivisions())
        subdivision_->addItem(QString::fromStdString(row.name), QString::fromStdString(row.id));
    subdivision_->setMaxVisibleItems(17);
    connect(subdivision_, &QComboBox::activated, this, &RhythmPicker::chooseSubdivision);
    layout->addWidget(subdivision_);

    // On Linux a screen reader names a drop-down by its current entry and says what it is by its
    // label; these labels are not shown, the lists' place tells the eye what they are.
    for (const auto& [box, word] : {std::pair{choice_, "Rhythm"}, std::pair{subdivision_, "Subdivision"}}) {
        auto* label = new QLabel(word, this);
        label->setBuddy(box);
        label->hide();
    }

    rhythm_.num = 0; // so that the first setRhythm shows the signature
    setRhythm(rhythm);
}

void RhythmPicker::setRhythm(const Rhythm& rhythm)
{
    const bool newSignature = rhythm.num != rhythm_.num || rhythm.den != rhythm_.den;
    rhythm_ = rhythm;
    // A rhythm whose value is listed nowhere gives index -1, which leaves the drop-down showing no
    // entry.
    const int index = choice_->findData(QString::fromStdString(rhythmChoiceValue(rhythm)));
    if (index != choice_->currentIndex())
        choice_->setCurrentIndex(index);
    const bool meter = !rhythm.taalId.has_value();
    // The text is rewritten only when num or den changed, so the same signature coming back does
    // not overwrite what is being typed.
    if (newSignature)
        signature_->setText(signatureText(rhythm));
    signature_->setVisible(meter);
    grouping_->setVisible(meter && takesGrouping(rhythm));
    subdivision_->setVisible(meter);
}

void RhythmPicker::forget()
{
    grouping_->clear();
    // Index 0 is the "Subdivision…" heading, so the list shows its prompt again.
    subdivision_->setCurrentIndex(0);
}

void RhythmPicker::report(const Rhythm& rhythm)
{
    if (onChange_)
        onChange_(rhythm);
}

void RhythmPicker::chooseRhythm(int index)
{
    // A value that names no choice reports nothing and clears nothing.
    if (const auto rhythm = rhythmForChoice(choice_->itemData(index).toString().toStdString())) {
        forget();
        report(*rhythm);
    }
}

void RhythmPicker::readSignature()
{
    // After trimming, "7/8" and "7 / 8" both match. "0/4", "33/4" and "5/6" are refused: the last
    // shown signature is put back and nothing is reported.
    static const QRegularExpression pattern(R"(^(\d+)\s*/\s*(\d+)$)");
    const QRegularExpressionMatch match = pattern.match(signature_->text().trimmed());
    bool numOk = false;
    bool denOk = false;
    // \d+ can exceed an int; toInt then fails, and the text is put back like any other bad entry.
    const int num = match.hasMatch() ? match.captured(1).toInt(&numOk) : 0;
    const int den = match.hasMatch() ? match.captured(2).toInt(&denOk) : 0;
    if (!numOk || !denOk || num < 1 || num > kMaxNumerator || !knownDenominator(den)) {
        signature_->setText(signatureText(rhythm_));
        return;
    }
    // The old grouping text was written for other beats, so a new signature drops it.
    grouping_->clear();
    report(buildMeter(num, den));
}

void RhythmPicker::readGrouping()
{
    const auto grouping = parseGrouping(grouping_->text().toStdString());
    // Text that parseGrouping refuses reports nothing and stays as typed.
    if (grouping)
        report(buildMeter(rhythm_.num, rhythm_.den, grouping, "group"));
}

void RhythmPicker::chooseSubdivision(int index)
{
    // The list is not reset after a choice, so the pattern stays shown until forget.
    if (const Subdivision* row = findSubdivision(subdivision_->itemData(index).toString().toStdString()))
        report(applySubdivision(rhythm_, *row));
}
