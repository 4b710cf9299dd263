#pragma once
// The Tala screen's first card: the family switch with the start button, the rhythm's name and
// summary, the read-only beat grid and the syllable display, large enough to read across a
// room. Interface thread only.

#include "app/controls/card.h"
#include "app/tala/tala_change.h"

#include <functional>

class BeatGrid;
class PlayButton;
class QLabel;
class SyllableDisplay;
class SegmentedChoice;
struct NowSnapshot;

class TalaHeader : public Card {
public:
    TalaHeader(const TalaSettings& settings, const Rhythm& rhythm, TalaChange onChange,
               std::function<void()> togglePlay, QWidget* parent = nullptr);

    void show(const TalaSettings& settings, const Rhythm& rhythm, bool playing);
    // What sounds now, while this screen's rhythm plays.
    void showNow(const NowSnapshot& now);
    void setNarrow(bool narrow) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TalaSettings settings_;
    bool playing_ = false;
    SegmentedChoice* family_;
    PlayButton* play_;
    QLabel* heading_;
    QLabel* summary_;
    QLabel* note_;
    BeatGrid* grid_;
    QWidget* syllableBox_;
    SyllableDisplay* syllable_;
};

// "8 akṣaras · Caturaśra naḍai (4 per akṣara) · one cycle 6.9 s": the count, the naḍai or
// the tāl's laya, and the length of one cycle.
QString talaSummary(const TalaSettings& settings, const Rhythm& rhythm);
