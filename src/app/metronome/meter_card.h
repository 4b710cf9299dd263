#pragma once
// The Metronome screen's meter card: the time signature, the common meters, the grouping of
// odd meters and what is clicked, the subdivision pattern, the swing and the polyrhythm. Holds
// the screen's grouping text and subdivision choice, both fresh whenever the screen opens.
// Interface thread only.

#include "app/controls/card.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class AppContext;
class ChoiceButton;
class LabelledField;
class PercentSlider;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class SegmentedChoice;
class Stepper;
class ToggleSwitch;
struct SettingsPatch;

class MeterCard : public Card {
public:
    using Change = std::function<void(const SettingsPatch&)>;

    MeterCard(AppContext& context, Change change, QWidget* parent = nullptr);

    void refresh();
    // Two columns of fields on wide windows, one on narrow ones.
    void setNarrow(bool narrow) override;

    // Builds the meter anew from its numbers, the grouping text and the click mode, keeping
    // the polyrhythm; the subdivision choice is applied again. Accent edits and swing go.
    void rebuildMeter(int num, int den, const std::optional<std::string>& grouping = std::nullopt,
                      const std::optional<std::string>& mode = std::nullopt);

private:
    QWidget* makeTimeSignature();
    QWidget* makeCommonMeters();
    void placeFields();
    void groupingEdited(const QString& text);
    void chooseSubdivision(int index);
    void setPoly(bool on, int count);

    AppContext& context_;
    Change change_;
    std::string groupingText_;
    std::string subdivision_ = "q";
    std::optional<bool> narrow_;

    QGridLayout* fields_ = nullptr;
    Stepper* beats_ = nullptr;
    SegmentedChoice* denominators_ = nullptr;
    std::vector<ChoiceButton*> meters_;
    QLineEdit* grouping_ = nullptr;
    SegmentedChoice* clickOn_ = nullptr;
    QComboBox* subdivisions_ = nullptr;
    PercentSlider* swing_ = nullptr;
    ToggleSwitch* polyOn_ = nullptr;
    Stepper* polyCount_ = nullptr;
    std::vector<LabelledField*> order_;
    LabelledField* groupingField_ = nullptr;
    LabelledField* clickOnField_ = nullptr;
    LabelledField* polyField_ = nullptr;
    QWidget* swingField_ = nullptr;
};
