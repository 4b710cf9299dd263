#pragma once
// The Tuner screen's Sa card: the Sa shared with the Tala screen, set by hand or from the
// pitch being played, how svaras are named, and the reference tone and tanpura drones.
// Interface thread only.

#include "app/controls/card.h"

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class SaPicker;
class SegmentedChoice;

struct SaCardActions {
    std::function<void(double)> setSa;                   // a Sa picked by hand
    std::function<void()> takePlayedSa;                  // "Set Sa to the pitch I'm playing"
    std::function<void(const std::string&)> setStyle;    // the svara names' style
    std::function<void(const std::string&)> toggleSound; // a reference sound's key
    std::function<void()> stopSound;
};

class SaCard : public Card {
public:
    SaCard(double sa, SaCardActions actions, QWidget* parent = nullptr);

    // `sounding`: the key of the sound that plays, empty when none does.
    void show(double sa, const std::string& svaraStyle, const std::string& sounding);
    // Whether there is a pitch (or a strike) to take as Sa.
    void setCanTakeSa(bool can);

private:
    SaPicker* picker_;
    QPushButton* takeSa_;
    SegmentedChoice* style_;
    QPushButton* stopSound_;
    std::vector<std::pair<std::string, QPushButton*>> sounds_;
};
