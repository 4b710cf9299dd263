#pragma once
// The Setlists screen: the list of setlists beside the selected one's editor (its name, count
// and length, the live panel while it runs, the running order with the automatic start of the
// next song, adding songs and deleting the setlist). Plays through the shell, and while the
// selected setlist runs it keeps the shell's hand-over slot set to start the next song when one
// ends by itself. Keeps only the selected setlist's id. Interface thread only.

#include "app/context/screen.h"

#include <optional>
#include <string>

class AppContext;
class Card;
class LivePanel;
class QLabel;
class QLineEdit;
class RunningOrder;
class ScreenColumns;
class SetlistList;
struct Setlist;

class SetlistsScreen : public Screen {
public:
    explicit SetlistsScreen(AppContext& context, QWidget* parent = nullptr);

private:
    QWidget* makeEditor();
    Card* makeEmpty();
    const Setlist* selected() const;
    // Where the selected setlist's run is, when it is the one playing.
    std::optional<int> playingPosition() const;
    void addSetlist();
    // Replaces the selected setlist in the list with the changed copy.
    void change(const Setlist& setlist);
    void deleteSelected();
    void playPosition(int position);
    void refresh();

    AppContext& context_;
    std::string selectedId_;
    ScreenColumns* columns_;
    SetlistList* list_;
    QWidget* editor_;
    Card* header_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* summary_ = nullptr;
    LivePanel* live_ = nullptr;
    RunningOrder* order_ = nullptr;
    Card* empty_;
};
