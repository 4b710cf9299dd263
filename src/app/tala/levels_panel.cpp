/*
 * Builds the Levels card: the drum and beat-sound sliders, the switch for the beat sound under the
 * drums, and two rows of syllable buttons. The sliders and switch write to the mix through
 * AppContext::setMix, and the buttons ask the engine to preview a bol. show uses the family to
 * pick which drum's slider and syllables are visible, and loads the mix's values.
 */
#include "app/tala/levels_panel.h"

#include "app/context/app_context.h"
#include "app/controls/flow_layout.h"
#include "app/controls/percent_slider.h"
#include "app/controls/toggle_switch.h"
#include "audio/engine/audio_engine.h"

#include <QPushButton>
#include <QVBoxLayout>

LevelsPanel::LevelsPanel(AppContext& context, QWidget* parent) : Card("Levels", parent), context_(context)
{
    // The mridangam and tabla sliders share this setter and both write mix.drums, so there is one
    // drum level for both.
    auto setDrums = [this](double level) {
        MixPatch patch;
        patch.drums = level;
        context_.setMix(patch);
    };
    mridangam_ = new PercentSlider("Solkattu (mridangam)", {}, setDrums, {}, this);
    tabla_ = new PercentSlider("Ṭhekā (tabla)", {}, setDrums, {}, this);
    beat_ = new PercentSlider(
        "Beat sound", {},
        [this](double level) {
            MixPatch patch;
            patch.beat = level;
            context_.setMix(patch);
        },
        {}, this);
    clicksWithDrums_ = new ToggleSwitch(
        "Beat sound under the drums",
        [this](bool on) {
            MixPatch patch;
            patch.clicksWithDrums = on;
            context_.setMix(patch);
        },
        this);
    // The drum and each bol are captured as pointers by the buttons' lambdas; the bol literals
    // last for the whole program.
    mridangamBols_ = makeSyllables(drumVoice::mridangam, {"Ta", "ka", "di", "mi", "Nam", "Thom", "Dheem", "Chapu"});
    tablaBols_ = makeSyllables(drumVoice::tabla, {"Dha", "Dhin", "Na", "Tin", "Ge", "Ka", "Ti"});
    for (QWidget* widget :
         std::initializer_list<QWidget*>{mridangam_, tabla_, beat_, clicksWithDrums_, mridangamBols_, tablaBols_})
        body()->addWidget(widget);
}

QWidget* LevelsPanel::makeSyllables(const char* drum, std::initializer_list<const char*> bols)
{
    auto* row = new QWidget(this);
    row->setAccessibleName("Syllables");
    // The flow layout wraps the syllable buttons onto more lines when the card is narrow.
    auto* layout = new FlowLayout(row, 8);
    for (const char* bol : bols) {
        auto* button = new QPushButton(QString::fromUtf8(bol), row);
        button->setObjectName("syllableButton");
        button->setAccessibleName(button->text());
        button->setToolTip(QString("Hear “%1”").arg(button->text()));
        button->setCursor(Qt::PointingHandCursor);
        // A click previews one bol on the row's drum through the engine.
        connect(button, &QPushButton::clicked, this, [this, drum, bol] { context_.engine().previewBol(drum, bol); });
        layout->addWidget(button);
    }
    return row;
}

void LevelsPanel::show(const std::string& family)
{
    const bool hindustani = family == "hindustani";
    const Mix& mix = context_.settings().mix;
    mridangam_->setVisible(!hindustani);
    mridangamBols_->setVisible(!hindustani);
    tabla_->setVisible(hindustani);
    tablaBols_->setVisible(hindustani);
    // Both sliders take mix.drums, so the hidden one stays in step for when the family changes.
    mridangam_->setValue(mix.drums);
    tabla_->setValue(mix.drums);
    beat_->setValue(mix.beat);
    clicksWithDrums_->setOn(mix.clicksWithDrums);
}
