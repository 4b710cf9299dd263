#pragma once
// The song card of the Setlists screen: the switch that lets each song start the next one, one
// row per song (its place, ▶, its name over its sections, its tempo and length, ↑, ↓ and ✕),
// the row at the playing position highlighted; under them the list that adds a song map and the
// buttons that export the setlist's audio and delete the setlist (under the list when narrow). Rows are made anew only when what they show changes.
// Interface thread only.

#include "app/controls/card.h"
#include "library/setlist_songs.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QComboBox;
class QVBoxLayout;
class ToggleSwitch;

class RunningOrder : public Card {
public:
    struct Actions {
        std::function<void(bool)> setAutoAdvance;
        std::function<void(int)> play;               // a position
        std::function<void(int, int)> swap;          // two neighbouring positions
        std::function<void(int)> remove;             // a position
        std::function<void(const std::string&)> add; // a song's id
        std::function<void()> deleteSetlist;
        std::function<void()> exportAudio;
    };

    explicit RunningOrder(Actions actions, QWidget* parent = nullptr);

    void show(const Setlist& setlist, const std::vector<SetlistEntry>& running, const std::vector<Song>& songs,
              std::optional<int> playing);
    void setNarrow(bool narrow) override;

private:
    void makeRows(const std::vector<SetlistEntry>& running);
    void fillSongChoice(const std::vector<Song>& songs);

    Actions actions_;
    ToggleSwitch* autoAdvance_;
    QVBoxLayout* rowsLayout_;
    std::vector<QWidget*> rows_;
    std::vector<QString> rowTexts_; // what the rows show, to tell when they must be made anew
    std::vector<QString> choiceTexts_;
    std::optional<int> lit_;
    QComboBox* songChoice_;
    QBoxLayout* bottom_;
};
