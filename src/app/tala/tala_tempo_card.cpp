/*
 * Builds the Tala screen's tempo card: a tempo control, a line under it naming the unit and the
 * laya, and a row of preset buttons for the current family. Every edit, from the control or from a
 * preset, copies the held settings, sets only the bpm and hands the copy to the change callback.
 * The card itself changes only when show() is called with new settings. show() resets the slider's
 * reach and rebuilds the presets only when the family differs from the one they were last built
 * for.
 */
#include "app/tala/tala_tempo_card.h"

#include "app/controls/flow_layout.h"
#include "app/widgets/tempo_control.h"
#include "app/widgets/tempo_text.h"
#include "rhythm/tempo.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Preset {
    const char* name;
    double bpm;
};

const std::vector<Preset>& presetsFor(bool hindustani)
{
    // Each preset pairs a tempo name with its beats per minute. The tables are static, so every
    // rebuild of the buttons reads the same entries.
    static const std::vector<Preset> carnatic{{"Vilamba", 40}, {"Madhyama", 70}, {"Durita", 120}};
    static const std::vector<Preset> hindustaniPresets{
        {"Ati-vilambit", 20}, {"Vilambit", 40}, {"Madhya", 100}, {"Drut", 240}};
    return hindustani ? hindustaniPresets : carnatic;
}

// The slider's reach; the steps and the nudge go on to the tempo limit.
constexpr int carnaticSliderMax = 240;
constexpr int hindustaniSliderMax = 600;

} // namespace

TalaTempoCard::TalaTempoCard(const TalaSettings& settings, TalaChange onChange, QWidget* parent)
    : Card({}, parent), settings_(settings), onChange_(std::move(onChange))
{
    // The control starts with the Hindustani reach. The show() at the end of the constructor sets
    // the reach for the family whenever that family differs from presetFamily_.
    tempo_ = new TempoControl(
        {{2}, 10, hindustaniSliderMax},
        [this](double bpm) {
            // The copy is taken from the settings held since the last show(), so the bpm is the
            // only thing that differs in what is passed on.
            TalaSettings next = settings_;
            next.bpm = bpm;
            onChange_(next);
        },
        this);
    unitLine_ = new QLabel(tempo_);
    unitLine_->setObjectName("talaUnitLine");
    unitLine_->setAlignment(Qt::AlignHCenter);
    unitLine_->setWordWrap(true);
    tempo_->captions()->addWidget(unitLine_);
    body()->addWidget(tempo_);
    presets_ = new QWidget(this);
    presets_->setAccessibleName("Tempo presets");
    presetLayout_ = new FlowLayout(presets_, 8, Qt::AlignHCenter);
    body()->addWidget(presets_);
    show(settings);
}

void TalaTempoCard::makePresets()
{
    // Takes each old button out of the flow layout and deletes both the widget and its layout
    // item. A family change therefore leaves no buttons from the previous family.
    while (QLayoutItem* item = presetLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Preset& preset : presetsFor(isHindustani(settings_))) {
        const QString label = QString::fromUtf8(preset.name) + " " + tempoText(preset.bpm);
        auto* button = new QPushButton(label, presets_);
        button->setObjectName("preset");
        button->setAccessibleName(label);
        button->setCursor(Qt::PointingHandCursor);
        // The bpm is captured by value, so each button sends its own preset tempo and not whatever
        // the loop held last.
        connect(button, &QPushButton::clicked, this, [this, bpm = preset.bpm] {
            TalaSettings next = settings_;
            next.bpm = bpm;
            onChange_(next);
        });
        presetLayout_->addWidget(button);
        // The card may already be on screen, and a child added after that stays hidden until it is
        // shown explicitly.
        button->show();
    }
}

void TalaTempoCard::show(const TalaSettings& settings)
{
    settings_ = settings;
    const bool hindustani = isHindustani(settings);
    // This is the only place the slider range and the buttons are rebuilt. A tempo change within
    // the same family keeps the existing buttons.
    if (presetFamily_ != settings.family) {
        presetFamily_ = settings.family;
        tempo_->setSliderRange(10, hindustani ? hindustaniSliderMax : carnaticSliderMax);
        makePresets();
    }
    tempo_->setBpm(settings.bpm);
    // The unit follows the family: mātrās for Hindustani, akṣaras otherwise. layaName() is given
    // the bpm and the family name.
    unitLine_->setText(QString(hindustani ? "mātrās" : "akṣaras") + " per minute · " +
                       QString::fromStdString(layaName(settings.bpm, hindustani ? "hindustani" : "carnatic")));
}

void TalaTempoCard::setNarrow(bool narrow)
{
    Card::setNarrow(narrow);
    tempo_->setNarrow(narrow);
}
