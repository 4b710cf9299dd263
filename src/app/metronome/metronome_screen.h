#pragma once
// The Metronome screen: the tempo card, the editable beat grid, the meter card, the sound
// card and the practice automation, with the window's keyboard shortcuts while it is shown.
// Plays by handing its rhythm, wrapped in the live song, to the shell. Interface thread only.

#include "app/context/screen.h"

class AppContext;
class AutomationPanel;
class BeatGrid;
class Card;
class ExportCard;
class MeterCard;
class QKeyEvent;
class QLabel;
class ScreenColumns;
class SoundCard;
class TempoCard;
struct SettingsPatch;

class MetronomeScreen : public Screen {
public:
    explicit MetronomeScreen(AppContext& context, QWidget* parent = nullptr);

    // Start or stop, as the big button and Space do.
    void togglePlay();
    // Space starts or stops, the arrows change the tempo (by 5 with Shift), T taps.
    bool takeKey(const QKeyEvent& key) override;

private:
    QWidget* makeGridCard();
    bool metronomePlaying() const;
    // Stores the change; while the metronome plays, the engine hears the new live song from
    // the next beat.
    void change(const SettingsPatch& patch);
    void refresh();
    void showNow();

    AppContext& context_;
    TempoCard* tempo_;
    Card* gridCard_ = nullptr;
    BeatGrid* grid_ = nullptr;
    MeterCard* meter_;
    SoundCard* sound_;
    AutomationPanel* automation_;
    ExportCard* export_;
    QLabel* keyNote_;
    ScreenColumns* columns_ = nullptr;
};
