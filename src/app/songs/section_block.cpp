/*
 * Builds one section's editor and keeps the section last shown in section_. Each edit copies
 * section_, changes one field and hands the copy to actions_.change along with index_. Nothing
 * here changes until the editor calls show again, and show updates only what differs from what is
 * shown. The buttons pass index_ too, so they act on the position the block was last shown at.
 */
#include "app/songs/section_block.h"

#include "app/controls/flow_layout.h"
#include "app/controls/stepper.h"
#include "app/controls/toggle_switch.h"
#include "app/songs/rhythm_picker.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kTempoFieldWidth = 52;
constexpr int kBarsFieldWidth = 44;
constexpr int kButtonsBesideWidth = 460;

QPushButton* actionButton(const QString& text, const QString& name, const QString& tooltip, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName("sectionAction");
    button->setAccessibleName(name);
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A word in front of a control, kept together when the line wraps.
QWidget* labelled(const QString& word, QWidget* control, QWidget* parent, QLabel* after = nullptr)
{
    // The control and the optional trailing label are moved into the new box, so the flow layout
    // wraps all of them as one item.
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* label = new QLabel(word, box);
    label->setObjectName("sectionWord");
    row->addWidget(label);
    control->setParent(box);
    row->addWidget(control);
    if (after != nullptr) {
        after->setParent(box);
        row->addWidget(after);
    }
    return box;
}

void setTextIfNew(QLineEdit* field, const QString& text)
{
    // Skipping equal text keeps setText from moving the cursor while the user is typing in the
    // same field.
    if (field->text() != text)
        field->setText(text);
}

} // namespace

SectionBlock::SectionBlock(const SectionActions& actions, QWidget* parent) : QWidget(parent), actions_(actions)
{
    setObjectName("sectionBlock");
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);

    top_ = new QBoxLayout(QBoxLayout::LeftToRight);
    top_->setSpacing(6);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    number_ = new QLabel(this);
    number_->setObjectName("sectionNumber");
    number_->setMinimumWidth(20);
    first->addWidget(number_);
    name_ = new QLineEdit(this);
    name_->setAccessibleName("Section name");
    name_->setMinimumWidth(80);
    // textEdited fires for typing but not for setText in show, so showing a section reports no
    // change.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Section changed = section_;
        changed.name = text.toStdString();
        report(changed);
    });
    first->addWidget(name_, 1);
    // The play button's text, tooltip and accessible name are all set by show.
    play_ = actionButton({}, {}, {}, this);
    connect(play_, &QPushButton::clicked, this, [this] { actions_.playFrom(index_); });
    up_ = actionButton("↑", "Move up", "Move up", this);
    connect(up_, &QPushButton::clicked, this, [this] { actions_.move(index_, -1); });
    down_ = actionButton("↓", "Move down", "Move down", this);
    connect(down_, &QPushButton::clicked, this, [this] { actions_.move(index_, +1); });
    copy_ = actionButton("⧉", "Duplicate section", "Duplicate", this);
    connect(copy_, &QPushButton::clicked, this, [this] { actions_.duplicate(index_); });
    remove_ = actionButton("✕", "Delete section", "Delete section", this);
    remove_->setProperty("danger", true);
    connect(remove_, &QPushButton::clicked, this, [this] { actions_.remove(index_); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1); // under the name, the buttons keep their size at the right
    for (QPushButton* button : {play_, up_, down_, copy_, remove_})
        buttons->addWidget(button);
    top_->addLayout(first, 1);
    top_->addLayout(buttons);
    layout->addLayout(top_);

    rhythm_ = new RhythmPicker(section_.rhythm, [this](const Rhythm& rhythm) {
        Section changed = section_;
        changed.rhythm = rhythm;
        report(changed);
    });
    rhythm_->setParent(this);
    layout->addWidget(rhythm_);

    auto* tempo = new FlowLayout(nullptr, 12);
    bpm_ = new Stepper(
        "bpm", {10, 600, 1},
        [this](double bpm) {
            Section changed = section_;
            changed.bpm = bpm;
            report(changed);
        },
        kTempoFieldWidth);
    tempo->addWidget(labelled("bpm ", bpm_, this));
    bars_ = new Stepper(
        "bars", {0, 999, 1},
        [this](double bars) {
            Section changed = section_;
            // The stepper gives a double, which lround takes to the nearest whole number; for
            // example, 3.5 becomes 4.
            changed.bars = static_cast<int>(std::lround(bars));
            report(changed);
        },
        kBarsFieldWidth);
    loops_ = new QLabel("loops");
    loops_->setObjectName("loops");
    tempo->addWidget(labelled("bars ", bars_, this, loops_));
    ramp_ = new ToggleSwitch(
        "ramp",
        [this](bool on) {
            Section changed = section_;
            // Turning the ramp on starts the end at the current bpm, so nothing changes until the
            // end is moved; turning it off drops the end.
            changed.bpmEnd = on ? std::optional<double>(section_.bpm) : std::nullopt;
            report(changed);
        },
        this);
    tempo->addWidget(ramp_);
    bpmEnd_ = new Stepper(
        "end bpm", {10, 600, 1},
        [this](double bpm) {
            Section changed = section_;
            changed.bpmEnd = bpm;
            report(changed);
        },
        kTempoFieldWidth);
    rampEnd_ = labelled("to ", bpmEnd_, this);
    tempo->addWidget(rampEnd_);
    layout->addLayout(tempo);
}

void SectionBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In a narrow column the buttons go under the name, which keeps room to be read.
    top_->setDirection(width() < kButtonsBesideWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void SectionBlock::report(const Section& section)
{
    actions_.change(index_, section);
}

void SectionBlock::show(const Section& section, int index, int count, bool playing)
{
    // A different section, or the first show while index_ is still -1, clears the grouping text
    // and subdivision left in the picker.
    if (section.id != section_.id || index_ < 0)
        rhythm_->forget();
    section_ = section;
    // The label shows the position plus one, so index 0 reads "1".
    if (index != index_) {
        index_ = index;
        number_->setText(QString::number(index + 1));
    }
    up_->setEnabled(index > 0);
    // Down is enabled only while a section follows; for example, index 2 of 3 disables it.
    down_->setEnabled(index + 1 < count);
    // The empty text catches the first show: playing_ starts false, so a first show with playing
    // false would otherwise leave the button blank.
    if (playing != playing_ || play_->text().isEmpty()) {
        playing_ = playing;
        play_->setText(playing ? "▶ here" : "▶ from");
        play_->setToolTip(playing ? "Jump here now" : "Play from this section");
        // The accessible name follows the tooltip, so a screen reader says "Jump here now" while
        // the song plays.
        play_->setAccessibleName(play_->toolTip());
    }
    setTextIfNew(name_, QString::fromStdString(section.name));
    rhythm_->setRhythm(section.rhythm);
    bpm_->setValue(section.bpm);
    bars_->setValue(section.bars);
    // Zero bars means open-ended, shown as "loops" beside the field.
    loops_->setVisible(section.bars == 0);
    ramp_->setOn(section.bpmEnd.has_value());
    rampEnd_->setVisible(section.bpmEnd.has_value());
    // Without a ramp, the end stepper keeps its old value, hidden.
    if (section.bpmEnd)
        bpmEnd_->setValue(*section.bpmEnd);
}
