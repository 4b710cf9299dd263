/*
 * Builds the Sa card from top to bottom: the picker, the take-Sa button, the naming choice, a row
 * with the stop button, and a two-column grid of sound buttons. Each control hands its event
 * straight to the matching SaCardActions callback. show mirrors the current Sa, style and sounding
 * key back into the controls, and the card keeps no choice of its own.
 */
#include "app/tuner/sa_card.h"

#include "app/controls/segmented_choice.h"
#include "app/controls/theme.h"
#include "app/widgets/sa_picker.h"
#include "tuner/tuner_settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct ReferenceSound {
    const char* key;
    const char* label;
};

// Each key is what toggleSound passes up and what show compares with `sounding` to flag its
// button. TunerScreen::toggleReference reads the number after the dash as semitones below Sa.
constexpr ReferenceSound referenceSounds[] = {
    {"sa", "Sa tone"},
    {"drone-5", "Tanpura Pa-Sa"},
    {"drone-7", "Tanpura Ma-Sa"},
    {"drone-1", "Tanpura Ni-Sa"},
};

} // namespace

SaCard::SaCard(double sa, SaCardActions actions, QWidget* parent) : Card("Sa (tonic) for Indian music", parent)
{
    // The picker reports hand-picked values straight to setSa; show later pushes the accepted Sa
    // back through setSa.
    picker_ = new SaPicker(sa, actions.setSa, this);
    body()->addWidget(picker_);

    takeSa_ = new QPushButton("Set Sa to the pitch I'm playing", this);
    takeSa_->setAccessibleName(takeSa_->text());
    takeSa_->setCursor(Qt::PointingHandCursor);
    connect(takeSa_, &QPushButton::clicked, this, actions.takePlayedSa);
    body()->addWidget(takeSa_);

    style_ =
        new SegmentedChoice({{svaraStyle::carnatic, "Carnatic names"}, {svaraStyle::hindustani, "Hindustani names"}},
                            actions.setStyle, SegmentedChoice::Size::Small, this);
    style_->setAccessibleName("Svara names");
    body()->addWidget(style_);

    auto* soundRow = new QHBoxLayout;
    soundRow->setContentsMargins(0, 8, 0, 0);
    auto* soundLabel = new QLabel("Reference and drone", this);
    theme::makeFieldLabel(soundLabel);
    soundRow->addWidget(soundLabel);
    soundRow->addStretch(1);
    stopSound_ = new QPushButton("Stop sound", this);
    stopSound_->setObjectName("smallButton");
    stopSound_->setAccessibleName(stopSound_->text());
    stopSound_->setCursor(Qt::PointingHandCursor);
    connect(stopSound_, &QPushButton::clicked, this, actions.stopSound);
    // The button keeps its place while hidden, so the buttons under it do not move.
    QSizePolicy keep = stopSound_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    stopSound_->setSizePolicy(keep);
    soundRow->addWidget(stopSound_);
    body()->addLayout(soundRow);

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int i = 0;
    for (const ReferenceSound& sound : referenceSounds) {
        auto* button = new QPushButton(sound.label, this);
        button->setObjectName("smallButton");
        button->setAccessibleName(button->text());
        button->setCursor(Qt::PointingHandCursor);
        const std::string key = sound.key;
        // The callback and the key are captured by copy, so the connection does not depend on
        // `actions`, a by-value parameter that ends with the constructor.
        connect(button, &QPushButton::clicked, this, [toggle = actions.toggleSound, key] { toggle(key); });
        // Fills rows of two: buttons 0 and 1 go on row 0, and buttons 2 and 3 go on row 1.
        grid->addWidget(button, i / 2, i % 2);
        sounds_.emplace_back(key, button);
        ++i;
    }
    body()->addLayout(grid);
}

void SaCard::show(double sa, const std::string& svaraStyle, const std::string& sounding)
{
    picker_->setSa(sa);
    style_->setValue(svaraStyle);
    // Stop shows only while some key sounds, and its retained size keeps the row steady.
    stopSound_->setVisible(!sounding.empty());
    for (const auto& [key, button] : sounds_)
        theme::setStyleFlag(button, "sounding", key == sounding);
}

void SaCard::setCanTakeSa(bool can)
{
    takeSa_->setEnabled(can);
}
