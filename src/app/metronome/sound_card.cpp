/*
 * Builds the Sound card. Each control writes a one-field mix patch through the context, and
 * refresh reads the stored mix back into the controls. There is one tile per entry of clickSounds,
 * two per row, and a combo box of the same sounds for the polyrhythm. Choosing either kind of
 * sound also previews it in the engine. The polyrhythm sound and level are visible only while the
 * rhythm has a polyrhythm that is switched on.
 */
#include "app/metronome/sound_card.h"

#include "app/context/app_context.h"
#include "app/controls/card.h"
#include "app/controls/choice_button.h"
#include "app/controls/labelled_field.h"
#include "app/controls/percent_slider.h"
#include "app/controls/theme.h"
#include "app/controls/toggle_switch.h"
#include "app/widgets/sound_tile.h"
#include "audio/engine/audio_engine.h"
#include "audio/voices/click_voice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString text(std::string_view view)
{
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

} // namespace

SoundCard::SoundCard(AppContext& context, QWidget* parent) : Card("Sound", parent), context_(context)
{
    QVBoxLayout* body = this->body();
    body->addWidget(makeSounds());

    polySound_ = new QComboBox(this);
    polySound_->setAccessibleName("Polyrhythm sound");
    for (const ClickSound& sound : clickSounds)
        polySound_->addItem(text(sound.name), text(sound.id));
    polySound_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // activated fires only on a user's choice, so refresh's setCurrentIndex writes nothing to the
    // mix and plays no preview.
    connect(polySound_, &QComboBox::activated, this, [this](int index) {
        const std::string id = polySound_->itemData(index).toString().toStdString();
        MixPatch patch;
        patch.polySound = id;
        context_.setMix(patch);
        context_.engine().preview(id);
    });
    polySoundField_ = new LabelledField("Polyrhythm sound", polySound_, {}, this);
    body->addWidget(polySoundField_);
    body->addWidget(theme::makeDivider(this));

    // The pointer to member picks which optional field of the patch a slider fills, so the four
    // level sliders share one builder.
    auto level = [this](const QString& name, std::optional<double> MixPatch::*member) {
        auto* slider = new PercentSlider(
            name, {0, 1, 0.01},
            [this, member](double value) {
                MixPatch patch;
                patch.*member = value;
                context_.setMix(patch);
            },
            {}, this);
        // Uses this->body() because the local body is not captured.
        this->body()->addWidget(slider);
        return slider;
    };
    volume_ = level("Volume", &MixPatch::volume);
    beat_ = level("Beats", &MixPatch::beat);
    sub_ = level("Subdivisions", &MixPatch::sub);
    poly_ = level("Polyrhythm", &MixPatch::poly);
    body->addWidget(theme::makeDivider(this));

    flash_ = new ToggleSwitch(
        "Flash the screen on the one",
        [this](bool on) {
            MixPatch patch;
            patch.flash = on;
            context_.setMix(patch);
        },
        this);
    body->addWidget(flash_);
    refresh();
}

QWidget* SoundCard::makeSounds()
{
    auto* box = new QWidget(this);
    box->setAccessibleName("Click sound");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int i = 0;
    for (const ClickSound& sound : clickSounds) {
        ChoiceButton* button = soundTile(
            text(sound.name), text(sound.hint),
            [this, id = std::string(sound.id)] {
                MixPatch patch;
                patch.sound = id;
                context_.setMix(patch);
                context_.engine().preview(id);
                // Refreshes at once so the selection mark moves to the clicked tile.
                refresh();
            },
            box);
        // Two tiles per row. For example, the fifth sound (i = 4) goes to row 2, column 0.
        grid->addWidget(button, i / 2, i % 2);
        sounds_.push_back(button);
        ++i;
    }
    return box;
}

void SoundCard::refresh()
{
    const Settings& settings = context_.settings();
    const Mix& mix = settings.mix;
    for (size_t i = 0; i < sounds_.size(); ++i) {
        // Index i matches clickSounds[i] because makeSounds filled sounds_ in the order of
        // clickSounds.
        selectTile(sounds_[i], clickSounds[i].id == mix.sound);
    }
    const bool polyOn = settings.rhythm.poly && settings.rhythm.poly->on;
    polySoundField_->setVisible(polyOn);
    // findData gives -1 for an id not in the list, which leaves the combo box with no current
    // item.
    polySound_->setCurrentIndex(polySound_->findData(QString::fromStdString(mix.polySound)));
    volume_->setValue(mix.volume);
    beat_->setValue(mix.beat);
    sub_->setValue(mix.sub);
    poly_->setValue(mix.poly);
    poly_->setVisible(polyOn);
    flash_->setOn(mix.flash);
}
