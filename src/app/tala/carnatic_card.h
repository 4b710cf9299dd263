#pragma once
// The Carnatic settings: the tāḷam from the sūḷādi and chāpu tables, a shortcut to Ādi, and for
// a sūḷādi tāḷa its jāti, naḍai and kaḷai; the solkattu switch. Interface thread only.

#include "app/controls/card.h"
#include "app/tala/tala_change.h"

class LabelledField;
class QComboBox;
class SegmentedChoice;
class ToggleSwitch;

class CarnaticCard : public Card {
public:
    CarnaticCard(const TalaSettings& settings, TalaChange onChange, QWidget* parent = nullptr);

    void show(const TalaSettings& settings);

private:
    void change(const std::function<void(TalaSettings&)>& edit);

    TalaSettings settings_;
    TalaChange onChange_;
    QComboBox* tala_;
    LabelledField* jatiField_;
    SegmentedChoice* jati_;
    LabelledField* nadaiField_;
    SegmentedChoice* nadai_;
    LabelledField* kalaiField_;
    SegmentedChoice* kalai_;
    ToggleSwitch* solkattu_;
};
