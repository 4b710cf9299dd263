#pragma once
// The live panel of a running setlist: previous, stop and next, "Now 2 of 5" and the playing
// song's name in type large enough to read from across a stage, the song's section strip and
// its notes. Interface thread only.

#include "app/controls/card.h"

#include <functional>

class AppContext;
class PlayButton;
class QBoxLayout;
class QLabel;
class QPushButton;
class SectionStrip;
struct Song;

class LivePanel : public Card {
public:
    // `playPosition` plays a position of the setlist shown.
    LivePanel(AppContext& context, std::function<void(int)> playPosition, QWidget* parent = nullptr);

    // The song at `position` of `count` is playing.
    void show(const Song& song, int position, int count);
    void setNarrow(bool narrow) override;

private:
    std::function<void(int)> playPosition_;
    int position_ = 0;
    QBoxLayout* top_ = nullptr;
    QPushButton* previous_;
    PlayButton* stop_;
    QPushButton* next_;
    QLabel* now_;
    QLabel* name_;
    SectionStrip* strip_;
    QLabel* notes_;
};
