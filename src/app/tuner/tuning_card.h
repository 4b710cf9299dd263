#pragma once
// The Tuner screen's first side card: the instrument and its tuning, concert A with its
// historical presets, and the input listened to when there is more than one. Interface thread
// only.

#include "app/controls/card.h"
#include "audio/graph/microphone_capture.h"
#include "tuner/tuner_settings.h"

#include <functional>
#include <vector>

class LabelledField;
class QComboBox;
class QPushButton;
class Stepper;

class TuningCard : public Card {
public:
    using Change = std::function<void(const TunerSettings&)>;

    // `onDevice` gets a newly chosen input's id.
    TuningCard(Change onChange, std::function<void(const std::string&)> onDevice, QWidget* parent = nullptr);

    void show(const TunerSettings& settings, const std::vector<AudioInput>& inputs);

private:
    TunerSettings settings_;
    Change onChange_;
    QComboBox* instrument_;
    LabelledField* instrumentField_;
    Stepper* a4_;
    std::vector<QPushButton*> presets_;
    QComboBox* input_;
    LabelledField* inputField_;
    std::vector<AudioInput> inputs_;
};
