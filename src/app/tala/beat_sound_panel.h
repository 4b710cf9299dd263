#pragma once
// "Beat sound": the tala-beat instruments of the shown family as tiles; choosing one stores it
// in the mix and plays a stroke of it. Interface thread only.

#include "app/controls/card.h"

#include <string>
#include <vector>

class AppContext;
class ChoiceButton;
class QGridLayout;

class BeatSoundPanel : public Card {
public:
    explicit BeatSoundPanel(AppContext& context, QWidget* parent = nullptr);

    // The instruments of `family` ("carnatic" or "hindustani"), the mix's one selected.
    void show(const std::string& family);

private:
    AppContext& context_;
    std::string family_;
    QGridLayout* grid_;
    std::vector<std::pair<std::string, ChoiceButton*>> tiles_;
};
