#pragma once
// The "Practice automation" card: the count-in, the tempo trainer, the gap trainer and random
// silent beats. Each control reports its trainer record whole with the one member changed;
// the owner lays the patch over its automation and hands the result back.
// Interface thread only.

#include <functional>
#include <memory>
#include <optional>

#include "app/controls/card.h"
#include "rhythm/song.h"

// One changed trainer record, complete; the others are absent.
struct AutomationPatch {
    std::optional<TempoTrainer> trainer;
    std::optional<GapTrainer> gap;
    std::optional<RandomMute> randomMute;
};

// The automation with the patch's records laid over it.
Automation patched(Automation automation, const AutomationPatch& patch);

class AutomationPanel : public Card {
public:
    using AutomationChanged = std::function<void(const AutomationPatch&)>;
    using CountInChanged = std::function<void(int)>;

    AutomationPanel(const Automation& automation, AutomationChanged onChange, int countInBars,
                    CountInChanged onCountInChange, QWidget* parent = nullptr);
    ~AutomationPanel() override;

    void setAutomation(const Automation& automation);
    void setCountInBars(int countInBars);

private:
    struct Controls;
    Automation automation_;
    int countInBars_;
    AutomationChanged onChange_;
    CountInChanged onCountInChange_;
    std::unique_ptr<Controls> controls_;

    void refresh();
};
