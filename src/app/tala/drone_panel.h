#pragma once
// "Sa and drone": the Sa picker on the mix's Sa, the drone's kind, second note, volume and
// start-and-stop switch, and its play button. Three standing rules keep the drone in step, in
// this order: with the switch on it starts and stops with the tala; a running drone starts
// again on a new Sa, kind or note; a new volume goes to the running drone. Interface thread only.

#include "app/controls/card.h"

#include <functional>
#include <optional>
#include <string>

class AppContext;
struct DroneSettings;
class PercentSlider;
class QLabel;
class QPushButton;
class SaPicker;
class SegmentedChoice;
class ToggleSwitch;

class DronePanel : public Card {
public:
    explicit DronePanel(AppContext& context, QWidget* parent = nullptr);

    // Shows the mix and applies the standing rules to what changed since the last call.
    void show(const std::string& family, bool talaPlaying);

private:
    struct Inputs {
        bool talaPlaying;
        bool withTala;
        std::string kind;
        double sa;
        std::string note;
        double volume;
    };
    void applyRules(const Inputs& inputs);
    void showButton();
    void changeDrone(const std::function<void(DroneSettings&)>& edit);

    AppContext& context_;
    std::optional<Inputs> last_;
    SaPicker* sa_;
    SegmentedChoice* kind_;
    QWidget* details_;
    SegmentedChoice* note_;
    QLabel* noteHint_;
    PercentSlider* volume_;
    ToggleSwitch* withTala_;
    QPushButton* button_;
    std::string family_;
};
