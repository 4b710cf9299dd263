#pragma once
// The Tala screen's tempo: steps of 2, the figures with the unit and the laya under them, a
// slider that reaches 240 for Carnatic and 600 for Hindustani, and the family's presets.
// Interface thread only.

#include "app/controls/card.h"
#include "app/tala/tala_change.h"

#include <vector>

class FlowLayout;
class QLabel;
class QPushButton;
class TempoControl;

class TalaTempoCard : public Card {
public:
    TalaTempoCard(const TalaSettings& settings, TalaChange onChange, QWidget* parent = nullptr);

    void show(const TalaSettings& settings);
    void setNarrow(bool narrow) override;

private:
    void makePresets();

    TalaSettings settings_;
    TalaChange onChange_;
    TempoControl* tempo_;
    QLabel* unitLine_;
    QWidget* presets_;
    FlowLayout* presetLayout_;
    std::string presetFamily_;
};
