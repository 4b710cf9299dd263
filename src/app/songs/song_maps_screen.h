#pragma once
// The Song maps screen: the list of song maps beside the editor of the selected one (stacked
// on narrow windows). It keeps only the selected song's id; songs and setlists live in the
// shell. While the selected song plays, every edit goes to the engine at once and is heard
// from the next beat. Interface thread only.

#include "app/context/screen.h"

#include <string>

class AppContext;
class QLabel;
class QWidget;
class ScreenColumns;
class SongEditor;
class SongList;
struct Song;

class SongMapsScreen : public Screen {
public:
    explicit SongMapsScreen(AppContext& context, QWidget* parent = nullptr);

    // The selected song's id; empty when there are no songs.
    const std::string& selectedId() const { return selectedId_; }

private:
    const Song* selectedSong() const;
    bool selectedPlaying() const;
    void select(const std::string& id);
    // Replaces the selected song; while it plays, the engine hears the new version.
    void change(const Song& song);
    void togglePlay();
    void playFrom(int section);
    void addSong();
    void importFile();
    void exportAll();
    void duplicateSong();
    void shareSong();
    void deleteSong();
    void refresh();
    void showNow();

    AppContext& context_;
    std::string selectedId_;
    ScreenColumns* columns_;
    SongList* list_;
    SongEditor* editor_;
    QWidget* empty_;
    bool wasPlaying_ = false;
};
