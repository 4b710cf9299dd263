#pragma once
// The Metronome screen's "Sound" card: the ten click sounds with their previews, the
// polyrhythm's sound, the levels and the beat flash switch. Everything goes to the mix.
// Interface thread only.

#include "app/controls/card.h"

#include <vector>

class AppContext;
class ChoiceButton;
class LabelledField;
class PercentSlider;
class QComboBox;
class ToggleSwitch;

class SoundCard : public Card {
public:
    explicit SoundCard(AppContext& context, QWidget* parent = nullptr);

    void refresh();

private:
    QWidget* makeSounds();

    AppContext& context_;
    std::vector<ChoiceButton*> sounds_;
    LabelledField* polySoundField_ = nullptr;
    QComboBox* polySound_ = nullptr;
    PercentSlider* volume_ = nullptr;
    PercentSlider* beat_ = nullptr;
    PercentSlider* sub_ = nullptr;
    PercentSlider* poly_ = nullptr;
    ToggleSwitch* flash_ = nullptr;
};
