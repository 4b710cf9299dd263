#pragma once
// The editable beat grid: one column per beat with its sign, its accent bar, its
// subdivision dots and its hand gesture or number, the beat being heard lit in amber.
// Clicking a beat cycles its accent (strong → normal → soft → silent → strong); clicking a
// dot other than the first cycles that subdivision's accent the same way. Each edit reports
// the whole changed rhythm and changes nothing here: the owner hands it back through
// setRhythm. Interface thread only.

#include "app/controls/ground.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "rhythm/rhythm.h"
#include "rhythm/song.h"

class BeatGrid : public QWidget {
public:
    using RhythmChanged = std::function<void(const Rhythm&)>;

    // Without onChange the grid is read-only and its buttons are disabled. A compact grid
    // has narrower units and leaves out the drum syllables.
    explicit BeatGrid(const Rhythm& rhythm, RhythmChanged onChange = {}, bool compact = false,
                      QWidget* parent = nullptr);
    ~BeatGrid() override;

    const Rhythm& rhythm() const { return rhythm_; }
    void setRhythm(const Rhythm& rhythm);

    // What sounds now: the snapshot's `beat` and `tick` events. Only an active grid (the
    // snapshot belongs to this rhythm's playback) lights anything; only what changes repaints.
    void setNow(const std::optional<PlayEvent>& beat, const std::optional<PlayEvent>& tick);
    void setActive(bool active);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Parts;
    struct Lit;

    Rhythm rhythm_;
    RhythmChanged onChange_;
    bool compact_;
    bool active_ = false;
    std::optional<PlayEvent> beatEvent_;
    std::optional<PlayEvent> tickEvent_;
    std::unique_ptr<Parts> parts_;
    // The card under the grid: the grid is opaque over it, so lighting a dot or a beat does not
    // paint the card again.
    Ground ground_;

    void rebuild();
    void relight();
    void editAccent(int beat);
    void editSubAccent(int beat, int sub);
};
