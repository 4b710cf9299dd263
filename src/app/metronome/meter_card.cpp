/*
 * Builds the metronome's meter controls and turns each edit into a new Rhythm passed to the change
 * callback; refresh sets every control from the rhythm in the settings. The time signature, the
 * common-meter buttons, the grouping text and the click-on choice all go through rebuildMeter. It
 * rebuilds the bar with buildMeter, applies the chosen subdivision again and keeps the current
 * polyrhythm. The card also holds two things the rhythm does not: the grouping text as typed and
 * the chosen subdivision id. placeFields arranges the fields in a grid of two columns, or one when
 * narrow.
 */
#include "app/metronome/meter_card.h"

#include "app/context/app_context.h"
#include "app/controls/card.h"
#include "app/controls/choice_button.h"
#include "app/controls/labelled_field.h"
#include "app/controls/percent_slider.h"
#include "app/controls/segmented_choice.h"
#include "app/controls/stepper.h"
#include "app/controls/theme.h"
#include "app/controls/toggle_switch.h"
#include "app/metronome/beat_tempo.h"
#include "app/widgets/note_symbol.h"
#include "app/widgets/tempo_text.h"
#include "rhythm/meter.h"
#include "rhythm/round.h"
#include "rhythm/subdivision.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <numeric>

namespace {

// A time signature offered as a one-click button: beats per bar over the note value.
struct CommonMeter {
    int num;
    int den;
};

// Placed row by row in rows of metersPerRow, so these ten meters fill two rows of five.
constexpr CommonMeter commonMeters[] = {{2, 4}, {3, 4}, {4, 4},  {5, 4}, {6, 8},
                                        {7, 8}, {9, 8}, {12, 8}, {5, 8}, {11, 8}};
constexpr int metersPerRow = 5;
// Padding added to each side of the text width when the meter buttons are sized.
constexpr int meterPadding = 12;

bool groupingShown(const Rhythm& rhythm)
{
    // The grouping and click-on fields show only for eighths or shorter with more than three
    // beats. Example: 7/8 shows them; 6/4 and 3/8 do not.
    return rhythm.den >= 8 && rhythm.num > 3;
}

// The grouping the text stands for, when its parts add up to the bar.
std::optional<std::vector<int>> fittingGrouping(const std::string& text, int num)
{
    auto grouping = parseGrouping(text);
    // Example: for 7/8, "2+2+3" fits and is returned, while "3+3" adds up to 6 and gives nothing;
    // text that does not parse also gives nothing.
    if (grouping && std::accumulate(grouping->begin(), grouping->end(), 0) == num)
        return grouping;
    return std::nullopt;
}

QString swingText(double swing)
{
    // Zero reads "straight". Any other swing shows 50 plus 50 times the swing, so 0.2 reads 60%
    // and the top value of 0.6 reads 80%.
    return swing == 0 ? QString("straight") : QString::number(roundHalfUp(50 + 50 * swing)) + "%";
}

std::vector<ChoiceOption> clickOnOptions(int den)
{
    // "note" and "group" are the click modes that rebuildMeter passes on to buildMeter.
    return {{"note", "every " + noteSymbol(den), {}}, {"group", "each group", {}}};
}

} // namespace

MeterCard::MeterCard(AppContext& context, Change change, QWidget* parent)
    : Card({}, parent), context_(context), change_(std::move(change))
{
    // The grouping text is kept apart from the rhythm. A text still being typed, which need not
    // fit the bar yet, therefore survives refresh.
    groupingText_ = groupingText(context_.settings().rhythm);

    fields_ = new QGridLayout;
    fields_->setHorizontalSpacing(24);
    fields_->setVerticalSpacing(24);
    body()->addLayout(fields_);

    auto* timeSignature = new LabelledField("Time signature", makeTimeSignature(), {}, this);
    auto* common = new LabelledField("Common meters", makeCommonMeters(), {}, this);

    grouping_ = new QLineEdit(this);
    grouping_->setAccessibleName("Grouping");
    grouping_->setText(QString::fromStdString(groupingText_));
    grouping_->setMinimumWidth(160);
    grouping_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(grouping_, &QLineEdit::textEdited, this, &MeterCard::groupingEdited);
    groupingField_ = new LabelledField("Grouping", grouping_, "e.g. 2+2+3 or 3+2+2 for 7/8", this);

    clickOn_ = new SegmentedChoice(
        clickOnOptions(context_.settings().rhythm.den),
        [this](const std::string& mode) {
            const Rhythm& rhythm = context_.settings().rhythm;
            // A new click mode keeps the current meter and the grouping as typed.
            rebuildMeter(rhythm.num, rhythm.den, groupingText_, mode);
        },
        SegmentedChoice::Size::Small, this);
    clickOn_->setAccessibleName("Click on");
    clickOnField_ = new LabelledField("Click on", clickOn_, {}, this);

    subdivisions_ = new QComboBox(this);
    subdivisions_->setAccessibleName("Subdivision");
    for (const Subdivision& row : subdivisions())
        subdivisions_->addItem(QString::fromStdString(row.name), QString::fromStdString(row.id));
    subdivisions_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    subdivisions_->setMinimumWidth(160);
    // activated fires only when the user picks an item, not on setCurrentIndex, so refresh never
    // triggers chooseSubdivision.
    connect(subdivisions_, &QComboBox::activated, this, &MeterCard::chooseSubdivision);
    auto* subdivisionField = new LabelledField("Subdivision", subdivisions_, {}, this);

    swing_ = new PercentSlider(
        "Swing", {0, 0.6, 0.01},
        [this](double swing) {
            Rhythm rhythm = context_.settings().rhythm;
            rhythm.swing = swing;
            // Only the swing changes; the rest of the rhythm is copied from the settings.
            change_({.rhythm = rhythm});
        },
        swingText, this);
    // The swing slider has no LabelledField of its own. placeFields puts it in the slot of order_
    // that holds nullptr.
    swingField_ = swing_;

    auto* poly = new QWidget(this);
    auto* polyRow = new QHBoxLayout(poly);
    polyRow->setContentsMargins(0, 0, 0, 0);
    polyRow->setSpacing(12);
    polyOn_ = new ToggleSwitch(
        {},
        [this](bool on) {
            const auto& current = context_.settings().rhythm.poly;
            // Turning the polyrhythm on keeps its last count, or uses 3 when none has been set.
            setPoly(on, current ? current->count : 3);
        },
        poly, "Polyrhythm");
    polyCount_ = new Stepper(
        "poly count", {1, 17, 1}, [this](double count) { setPoly(true, static_cast<int>(count)); }, 48, poly);
    polyRow->addWidget(polyOn_, 0);
    polyRow->addWidget(polyCount_, 0);
    polyRow->addStretch(1);
    polyField_ = new LabelledField("Polyrhythm", poly, {}, this);

    // Field order, as read left to right and top to bottom.
    order_ = {timeSignature, common, groupingField_, clickOnField_, subdivisionField, nullptr, polyField_};
    // narrow_ holds no value yet, so the comparison in setNarrow fails and the fields are placed
    // for the first time.
    setNarrow(false);
    refresh();
}

QWidget* MeterCard::makeTimeSignature()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    beats_ = new Stepper(
        "beats", {1, 32, 1},
        [this](double num) { rebuildMeter(static_cast<int>(num), context_.settings().rhythm.den, std::string()); }, 40,
        row);
    auto* slash = new QLabel("/", row);
    slash->setObjectName("slash");
    std::vector<ChoiceOption> options;
    for (int den : {2, 4, 8, 16})
        options.push_back({std::to_string(den), QString::number(den), {}});
    denominators_ = new SegmentedChoice(
        options,
        [this](const std::string& den) { rebuildMeter(context_.settings().rhythm.num, std::stoi(den), std::string()); },
        SegmentedChoice::Size::Small, row);
    denominators_->setAccessibleName("denominator");
    layout->addWidget(beats_);
    layout->addWidget(slash);
    layout->addWidget(denominators_);
    layout->addStretch(1);
    return row;
}

QWidget* MeterCard::makeCommonMeters()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int i = 0;
    for (const CommonMeter& meter : commonMeters) {
        const QString name = QString("%1/%2").arg(meter.num).arg(meter.den);
        auto* button = new ChoiceButton(
            name, [this, meter] { rebuildMeter(meter.num, meter.den, std::string()); }, box);
        button->setAccessibleName(name);
        button->setMinimumHeight(32);
        button->setMaximumHeight(32);
        // Example: i = 7 lands at row 1, column 2.
        grid->addWidget(button, i / metersPerRow, i % metersPerRow);
        meters_.push_back(button);
        ++i;
    }
    // Every meter button is as wide as the widest.
    int widest = 0;
    for (ChoiceButton* button : meters_) {
        // Polishing first applies the style sheet's font, so the width measured is the width
        // drawn.
        button->ensurePolished();
        widest = std::max(widest, button->fontMetrics().horizontalAdvance(button->text()) + 2 * meterPadding);
    }
    for (ChoiceButton* button : meters_)
        button->setFixedWidth(widest);
    return box;
}

void MeterCard::placeFields()
{
    for (LabelledField* field : order_)
        if (field != nullptr)
            fields_->removeWidget(field);
    fields_->removeWidget(swingField_);
    // Two columns normally, one when narrow.
    const int columns = *narrow_ ? 1 : 2;
    int cell = 0;
    for (LabelledField* field : order_) {
        // The swing slider takes the free cell beside the subdivision.
        QWidget* widget = field != nullptr ? static_cast<QWidget*>(field) : swingField_;
        // Example with two columns: the subdivision (cell 4) goes to row 2, column 0, and the
        // swing slider (cell 5) beside it at row 2, column 1.
        fields_->addWidget(widget, cell / columns, cell % columns, Qt::AlignTop);
        ++cell;
    }
    for (int c = 0; c < 2; ++c)
        fields_->setColumnStretch(c, c < columns ? 1 : 0);
}

void MeterCard::setNarrow(bool narrow)
{
    // A call with the same width changes nothing and leaves the grid as it is.
    if (narrow_ == narrow)
        return;
    narrow_ = narrow;
    Card::setNarrow(narrow);
    placeFields();
}

void MeterCard::refresh()
{
    const Rhythm& rhythm = context_.settings().rhythm;
    beats_->setValue(rhythm.num);
    denominators_->setValue(std::to_string(rhythm.den));
    for (size_t i = 0; i < meters_.size(); ++i)
        meters_[i]->setSelected(commonMeters[i].num == rhythm.num && commonMeters[i].den == rhythm.den);

    const bool grouped = groupingShown(rhythm);
    groupingField_->setVisible(grouped);
    clickOnField_->setVisible(grouped);
    // The text is set only when it differs, so a line edit that already matches is left alone
    // while the user types.
    if (grouping_->text().toStdString() != groupingText_)
        grouping_->setText(QString::fromStdString(groupingText_));
    // The options are rebuilt because the note symbol in "every …" follows the denominator.
    clickOn_->setOptions(clickOnOptions(rhythm.den));
    clickOn_->setValue(clickMode(rhythm));

    // findData returns -1 for an id not in the list, which leaves the combo box with no current
    // item.
    const int row = subdivisions_->findData(QString::fromStdString(subdivision_));
    subdivisions_->setCurrentIndex(row);
    swing_->setValue(rhythm.swing);

    const bool polyOn = rhythm.poly && rhythm.poly->on;
    // Without a polyrhythm the count shows 3, the same count the toggle turns on.
    const int count = rhythm.poly ? rhythm.poly->count : 3;
    polyOn_->setOn(polyOn);
    polyCount_->setValue(count);
    // Example: a count of 3 on a bar of four beats reads "3 against 4".
    polyField_->setHint(polyOn ? QString("%1 against %2").arg(count).arg(rhythm.beats.size())
                               : QString("A second stream of clicks, spread evenly over the bar."));
}

void MeterCard::rebuildMeter(int num, int den, const std::optional<std::string>& grouping,
                             const std::optional<std::string>& mode)
{
    const Rhythm& current = context_.settings().rhythm;
    // A missing grouping means the typed text is kept; a string passed in replaces it, even when
    // it is empty.
    const std::string text = grouping.value_or(groupingText_);
    const std::optional<std::vector<int>> parts = parseGrouping(text);
    // Denominators below 8 always click every note. For eighths and shorter the given mode is
    // used, or the current one when none is given.
    Rhythm rhythm = buildMeter(num, den, parts, den >= 8 ? mode.value_or(clickMode(current)) : std::string("note"));
    // No extra step is taken for "q". Any other id that is found is applied again to the rebuilt
    // bar.
    if (subdivision_ != "q")
        if (const Subdivision* row = findSubdivision(subdivision_))
            rhythm = applySubdivision(rhythm, *row);
    // The polyrhythm carries over unchanged, so a meter change never turns it off.
    rhythm.poly = current.poly;
    // A typed grouping that fits the new bar is kept as typed; otherwise the text comes from the
    // rebuilt rhythm. Example: "3+2+2" is kept at 7/8 but replaced after a switch to 5/8.
    groupingText_ = fittingGrouping(text, num) ? text : groupingText(rhythm);
    change_({.rhythm = rhythm});
}

void MeterCard::groupingEdited(const QString& text)
{
    groupingText_ = text.toStdString();
    const Rhythm& rhythm = context_.settings().rhythm;
    // A text that does not fit yet is only stored. The rhythm changes once its parts add up to the
    // bar.
    if (fittingGrouping(groupingText_, rhythm.num))
        rebuildMeter(rhythm.num, rhythm.den, groupingText_);
}

void MeterCard::chooseSubdivision(int index)
{
    const std::string id = subdivisions_->itemData(index).toString().toStdString();
    const Subdivision* row = findSubdivision(id);
    // An item without a known id changes nothing.
    if (row == nullptr)
        return;
    // Stored so that rebuildMeter can apply it again after the meter changes.
    subdivision_ = id;
    change_({.rhythm = applySubdivision(context_.settings().rhythm, *row)});
}

void MeterCard::setPoly(bool on, int count)
{
    Rhythm rhythm = context_.settings().rhythm;
    // Each change also sets the kind to "poly" and the volume to 0.7.
    rhythm.poly = Polyrhythm{.kind = "poly", .on = on, .count = count, .volume = 0.7};
    change_({.rhythm = rhythm});
}
