#pragma once
// The Metronome screen's tempo card: the fine and coarse tempo buttons around the tempo
// display, the tempo slider, the tempo markings, then Tap, the big start button and "Save as
// song". Holds the screen's tap list. Interface thread only.

#include "app/controls/card.h"

#include <QElapsedTimer>

#include <functional>
#include <vector>

class AppContext;
class ChoiceButton;
class PlayButton;
class QLabel;
class QPushButton;
class TempoControl;
struct SettingsPatch;

class TempoCard : public Card {
public:
    using Change = std::function<void(const SettingsPatch&)>;

    TempoCard(AppContext& context, Change change, std::function<void()> togglePlay, QWidget* parent = nullptr);

    // Shows the settings and the playing state as they are now.
    void refresh();
    // A tap of the Tap button or the T key.
    void tap();
    // Every tempo change passes the tempo clamp.
    void setBpm(double bpm);
    void setNarrow(bool narrow) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeDisplay();
    QWidget* makeMarkings();
    QWidget* makeActions(std::function<void()> togglePlay);
    void placeActions();
    void saveAsSong();

    AppContext& context_;
    Change change_;
    TempoControl* tempo_ = nullptr;
    QLabel* noteLine_ = nullptr;
    QLabel* beatLine_ = nullptr;
    std::vector<ChoiceButton*> markings_;
    PlayButton* playButton_ = nullptr;
    QWidget* actions_ = nullptr;
    std::vector<QPushButton*> sideButtons_;
    QElapsedTimer clock_;
    std::vector<double> taps_;
};
