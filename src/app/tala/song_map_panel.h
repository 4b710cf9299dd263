#pragma once
// Turning the tala into a two-speed song map (first and second kalam), and a tempo nudge to
// use while it plays. Interface thread only.

#include "app/controls/card.h"
#include "app/tala/tala_change.h"

class AppContext;
class Stepper;

class SongMapPanel : public Card {
public:
    SongMapPanel(AppContext& context, TalaChange onChange, QWidget* parent = nullptr);

    void show(const TalaSettings& settings, const Rhythm& rhythm);

private:
    // Asks for a name and adds the song map, then shows Song maps; a cancelled or empty name
    // adds nothing.
    void makeSongMap();

    AppContext& context_;
    TalaChange onChange_;
    TalaSettings settings_;
    Rhythm rhythm_;
    Stepper* nudge_;
};
