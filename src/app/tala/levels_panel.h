#pragma once
// "Levels": the drums' and the beat sound's levels, whether the beat sound also plays under the
// drums, and a row of syllables to hear on the family's drum. Interface thread only.

#include "app/controls/card.h"

#include <string>

class AppContext;
class PercentSlider;
class ToggleSwitch;

class LevelsPanel : public Card {
public:
    explicit LevelsPanel(AppContext& context, QWidget* parent = nullptr);

    void show(const std::string& family);

private:
    QWidget* makeSyllables(const char* drum, std::initializer_list<const char*> bols);

    AppContext& context_;
    PercentSlider* mridangam_;
    PercentSlider* tabla_;
    PercentSlider* beat_;
    ToggleSwitch* clicksWithDrums_;
    QWidget* mridangamBols_;
    QWidget* tablaBols_;
};
