#pragma once
// The Metronome screen's "Sound" card: the ten click sounds with their previews, the
// polyrhythm's sound, the levels and the beat flash switch. Everything goes to the mix.
// Interface thread only.

#include <QWidget>

#include <vector>

class AppContext;
class Card;
class ChoiceButton;
class LabelledField;
class PercentSlider;
class QComboBox;
class ToggleSwitch;

class SoundCard : public QWidget {
public:
    explicit SoundCard(AppContext& context, QWidget* parent = nullptr);

    void refresh();
    void setNarrow(bool narrow);

private:
    QWidget* makeSounds();

    AppContext& context_;
    Card* card_;
    std::vector<ChoiceButton*> sounds_;
    LabelledField* polySoundField_ = nullptr;
    QComboBox* polySound_ = nullptr;
    PercentSlider* volume_ = nullptr;
    PercentSlider* beat_ = nullptr;
    PercentSlider* sub_ = nullptr;
    PercentSlider* poly_ = nullptr;
    ToggleSwitch* flash_ = nullptr;
};
