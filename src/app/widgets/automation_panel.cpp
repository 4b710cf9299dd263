/*
 * Builds the practice-automation card and routes its edits. Each control's callback copies the
 * current record from automation_, changes one member and sends the record as an AutomationPatch
 * with only that record set; the panel never updates automation_ itself. The owner applies the
 * patch with patched and calls setAutomation, which stores the result and pushes every value back
 * into the controls through refresh. The count-in travels apart from this: it goes out as a bare
 * number and comes back through setCountInBars.
 */
#include "app/widgets/automation_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "app/controls/percent_slider.h"
#include "app/controls/stepper.h"
#include "app/controls/theme.h"
#include "app/controls/toggle_switch.h"
#include "rhythm/lay_over.h"
#include "rhythm/planner.h"

// Works on a by-value copy, so the caller's automation is unchanged until it assigns the result.
Automation patched(Automation automation, const AutomationPatch& patch)
{
    layOver(automation.trainer, patch.trainer);
    layOver(automation.gap, patch.gap);
    layOver(automation.randomMute, patch.randomMute);
    return automation;
}

namespace {

constexpr int kRowSpacing = 8;
constexpr int kIndent = 24;
constexpr int kFieldWidth = 48;

QLabel* rowLabel(const QString& text, QWidget* parent, const QColor& color = theme::text)
{
    auto* label = new QLabel(text, parent);
    // The colour is set by style sheet, which changes only the text colour.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

// The rows that belong to a switch, set in under it behind a thin line.
class SwitchRows : public QWidget {
public:
    // The left margin of kIndent sets the rows in; paintEvent draws the line inside that margin.
    explicit SwitchRows(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kIndent, 0, 0, 0);
        layout->setSpacing(kRowSpacing);
    }

    void addRow(const QString& text, QWidget* control)
    {
        auto* row = new QHBoxLayout;
        row->addWidget(rowLabel(text, this, theme::secondaryText));
        row->addStretch();
        row->addWidget(control);
        static_cast<QVBoxLayout*>(layout())->addLayout(row);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A one-pixel line running the full height, at x = 11 for a kIndent of 24, in the middle
        // of the indent.
        QPainter(this).fillRect(QRect(kIndent / 2 - 1, 0, 1, height()), theme::controlBorder);
    }
};

} // namespace

struct AutomationPanel::Controls {
    Stepper* countIn;
    ToggleSwitch* trainer;
    SwitchRows* trainerRows;
    Stepper* stepBpm;
    Stepper* everyBars;
    Stepper* maxBpm;
    ToggleSwitch* gap;
    SwitchRows* gapRows;
    Stepper* playBars;
    Stepper* muteBars;
    ToggleSwitch* randomMute;
    PercentSlider* percent;
};

AutomationPanel::AutomationPanel(const Automation& automation, AutomationChanged onChange, int countInBars,
                                 CountInChanged onCountInChange, QWidget* parent)
    : Card("Practice automation", parent),
      automation_(automation),
      countInBars_(countInBars),
      onChange_(std::move(onChange)),
      onCountInChange_(std::move(onCountInChange)),
      controls_(std::make_unique<Controls>())
{
    Controls& c = *controls_;
    // Each control reports its record whole, with the one member changed.
    auto reporter = [this](auto record, auto patchMember) {
        return [this, record, patchMember](auto change) {
            return [this, record, patchMember, change](auto value) {
                // The copy is taken when the control reports, not when the callback is built, so
                // it reflects the latest setAutomation.
                auto changed = automation_.*record;
                change(changed, value);
                AutomationPatch patch;
                patch.*patchMember = changed;
                // A null callback is allowed; the edit is then dropped.
                if (onChange_)
                    onChange_(patch);
            };
        };
    };
    auto trainer = reporter(&Automation::trainer, &AutomationPatch::trainer);
    auto gap = reporter(&Automation::gap, &AutomationPatch::gap);
    auto randomMute = reporter(&Automation::randomMute, &AutomationPatch::randomMute);
    // Steppers report doubles. Bar counts are rounded to the nearest integer, with halves going
    // away from zero: 2.5 becomes 3.
    auto bars = [](double value) { return static_cast<int>(std::lround(value)); };

    // Ranges from 0 to Planner::kMaxCountInBars bars, reported through its own callback rather
    // than as a patch.
    c.countIn = new Stepper(
        "count-in bars", {0, static_cast<double>(Planner::kMaxCountInBars), 1},
        [this, bars](double value) {
            if (onCountInChange_)
                onCountInChange_(bars(value));
        },
        kFieldWidth, this);
    c.trainer =
        new ToggleSwitch("Tempo trainer (speed up)", trainer([](TempoTrainer& r, bool on) { r.on = on; }), this);
    // The range allows negative steps, from -20 to 20 bpm. These steppers are created without a
    // parent; adding them through SwitchRows::addRow reparents them.
    c.stepBpm =
        new Stepper("bpm step", {-20, 20, 1}, trainer([](TempoTrainer& r, double v) { r.stepBpm = v; }), kFieldWidth);
    c.everyBars = new Stepper("every bars", {1, 64, 1},
                              trainer([bars](TempoTrainer& r, double v) { r.everyBars = bars(v); }), kFieldWidth);
    c.maxBpm =
        new Stepper("max bpm", {20, 600, 5}, trainer([](TempoTrainer& r, double v) { r.maxBpm = v; }), kFieldWidth);
    c.gap = new ToggleSwitch("Gap trainer (silent bars)", gap([](GapTrainer& r, bool on) { r.on = on; }), this);
    c.playBars = new Stepper("play bars", {1, 32, 1}, gap([bars](GapTrainer& r, double v) { r.playBars = bars(v); }),
                             kFieldWidth);
    c.muteBars = new Stepper("silent bars", {1, 32, 1}, gap([bars](GapTrainer& r, double v) { r.muteBars = bars(v); }),
                             kFieldWidth);
    c.randomMute = new ToggleSwitch("Random silent beats", randomMute([](RandomMute& r, bool on) { r.on = on; }), this);
    // The chance runs from 5 to 80 percent in steps of 5, shown with a "%" sign.
    c.percent = new PercentSlider("Chance", {5, 80, 5}, randomMute([](RandomMute& r, double v) { r.percent = v; }),
                                  [](double value) { return QString::number(value) + "%"; });

    QVBoxLayout* layout = body();
    auto* countInRow = new QHBoxLayout;
    countInRow->addWidget(rowLabel("Count-in bars", this));
    countInRow->addStretch();
    countInRow->addWidget(c.countIn);
    layout->addLayout(countInRow);

    layout->addWidget(theme::makeDivider(this));

    c.trainerRows = new SwitchRows(this);
    c.trainerRows->addRow("add bpm", c.stepBpm);
    c.trainerRows->addRow("every bars", c.everyBars);
    c.trainerRows->addRow("up to bpm", c.maxBpm);
    c.gapRows = new SwitchRows(this);
    c.gapRows->addRow("play bars", c.playBars);
    c.gapRows->addRow("silent bars", c.muteBars);
    // This order keeps each switch directly above its own rows.
    for (QWidget* part :
         {static_cast<QWidget*>(c.trainer), static_cast<QWidget*>(c.trainerRows), static_cast<QWidget*>(c.gap),
          static_cast<QWidget*>(c.gapRows), static_cast<QWidget*>(c.randomMute), static_cast<QWidget*>(c.percent)})
        layout->addWidget(part);
    // The slider isn't inside a SwitchRows, so it is indented by its own margins and has no line.
    c.percent->setContentsMargins(kIndent, 0, 0, 0);
    // Brings every control to the values passed to the constructor.
    refresh();
}

// Defaulted here, where Controls is complete, as unique_ptr needs to delete it.
AutomationPanel::~AutomationPanel() = default;

void AutomationPanel::setAutomation(const Automation& automation)
{
    automation_ = automation;
    refresh();
}

void AutomationPanel::setCountInBars(int countInBars)
{
    countInBars_ = countInBars;
    refresh();
}

// Values are also set on hidden controls, so they are already right when their switch is turned
// on.
void AutomationPanel::refresh()
{
    Controls& c = *controls_;
    c.countIn->setValue(countInBars_);
    c.trainer->setOn(automation_.trainer.on);
    c.trainerRows->setVisible(automation_.trainer.on);
    c.stepBpm->setValue(automation_.trainer.stepBpm);
    c.everyBars->setValue(automation_.trainer.everyBars);
    c.maxBpm->setValue(automation_.trainer.maxBpm);
    c.gap->setOn(automation_.gap.on);
    c.gapRows->setVisible(automation_.gap.on);
    c.playBars->setValue(automation_.gap.playBars);
    c.muteBars->setValue(automation_.gap.muteBars);
    c.randomMute->setOn(automation_.randomMute.on);
    c.percent->setVisible(automation_.randomMute.on);
    c.percent->setValue(automation_.randomMute.percent);
}
