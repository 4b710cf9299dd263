#pragma once
// The Tala screen: Carnatic tāḷas and Hindustani tāls built from the screen's own settings,
// played through the shell with the syllable sounding shown large; the guide; and at the side
// the family's settings, the beat sound, the Sa and drone, the levels and the song map maker.
// The settings are read from the store when the screen opens and written back on every
// change. Interface thread only.

#include "app/context/screen.h"
#include "tala/tala_settings.h"

class AppContext;
class BeatSoundPanel;
class CarnaticCard;
class DronePanel;
class ExportCard;
class HindustaniCard;
class LevelsPanel;
class ScreenColumns;
class SongMapPanel;
class TalaGuide;
class TalaHeader;
class TalaTempoCard;

class TalaScreen : public Screen {
public:
    explicit TalaScreen(AppContext& context, QWidget* parent = nullptr);

    const TalaSettings& settings() const { return settings_; }

private:
    bool talaPlaying() const;
    void togglePlay();
    // Stores the new settings and rebuilds the rhythm; while it plays, the engine hears the
    // new song from the next beat.
    void change(const TalaSettings& settings);
    void refresh();

    AppContext& context_;
    TalaSettings settings_;
    Rhythm rhythm_;
    TalaHeader* header_;
    TalaTempoCard* tempo_;
    TalaGuide* guide_;
    CarnaticCard* carnatic_;
    HindustaniCard* hindustani_;
    BeatSoundPanel* beatSound_;
    DronePanel* drone_;
    LevelsPanel* levels_;
    SongMapPanel* songMap_;
    ExportCard* export_;
    ScreenColumns* columns_ = nullptr;
};
