#pragma once
// The Hindustani settings: the tāl, its ṭhekā vibhāg by vibhāg, the alternative grouping where
// the tāl has one, the ṭhekā switch and the layakārī. Interface thread only.

#include "app/controls/card.h"
#include "app/tala/tala_change.h"

class LabelledField;
class QComboBox;
class QLabel;
class SegmentedChoice;
class ToggleSwitch;

class HindustaniCard : public Card {
public:
    HindustaniCard(const TalaSettings& settings, TalaChange onChange, QWidget* parent = nullptr);

    void show(const TalaSettings& settings);

private:
    void change(const std::function<void(TalaSettings&)>& edit);

    TalaSettings settings_;
    TalaChange onChange_;
    QComboBox* taal_;
    QLabel* theka_;
    LabelledField* groupingField_;
    SegmentedChoice* grouping_;
    ToggleSwitch* thekaVoice_;
    LabelledField* layakariField_;
    QComboBox* layakari_;
};

// The ṭhekā as rich text: each vibhāg's sign in bold and its bols without the dots between
// syllables, a faint bar between vibhāgs.
QString thekaText(const Taal& taal);
