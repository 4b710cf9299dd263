#pragma once
// The "Song maps" card: "+ New", one button per song (its name, and its number of sections and
// length under it; the selected one highlighted), and "Import" and "Export all" under them.
// Buttons are kept and given their songs anew on every change; only the texts that changed are
// set, so typing a song's name never rebuilds the list. Buttons are made a few dozen per turn
// of the event loop, so that a list of thousands (a large import) never holds the window still.
// Interface thread only.

#include "app/controls/card.h"

#include <functional>
#include <string>
#include <vector>

class ChoiceButton;
class QVBoxLayout;
struct Song;

struct SongListActions {
    std::function<void()> add;
    std::function<void(const std::string& id)> select;
    std::function<void()> import;
    std::function<void()> exportAll;
    // Asks for show again with the songs as they are then: long lists get their buttons a few
    // dozen at a time.
    std::function<void()> showAgain;
};

class SongList : public Card {
public:
    SongList(SongListActions actions, QWidget* parent = nullptr);

    // True when buttons were added or removed (the tab order then needs setting again).
    bool show(const std::vector<Song>& songs, const std::string& selectedId);

private:
    struct Row;

    SongListActions actions_;
    QVBoxLayout* rows_;
    std::vector<Row> shown_;
    bool moreDue_ = false;
};

// "5 sections · 0:56": what a song's button says under its name.
std::string songSummary(const Song& song);
