#pragma once
// The editor of the selected song: the header with the start button, name, length and the
// live strip; the sections; the song options and the practice automation, side by side on
// windows 768 px wide and more. Every edit reports the whole changed song. Interface thread
// only.

#include <QWidget>

#include <functional>
#include <optional>

#include "rhythm/song.h"

class AppContext;
class AutomationPanel;
class QBoxLayout;
class SectionsCard;
class SongHeader;
class SongOptions;

struct SongEditorActions {
    std::function<void(const Song&)> change;
    std::function<void()> togglePlay;
    std::function<void(int section)> playFrom; // "▶ from", or "▶ here" while the song plays
    std::function<void()> duplicate;
    std::function<void()> share;
    std::function<void()> exportAudio;
    std::function<void()> remove;
};

class SongEditor : public QWidget {
public:
    SongEditor(AppContext& context, SongEditorActions actions, QWidget* parent = nullptr);

    // True when controls were added or removed (the tab order then needs setting again).
    bool show(const Song& song, bool playing);
    // Marks the section that sounds now; none while the song does not play.
    void showCurrent(std::optional<int> section);
    // The cards, whose padding follows the window's width.
    std::vector<class Card*> cards() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void change(const Song& song);

    SongEditorActions actions_;
    Song song_;
    SongHeader* header_;
    SectionsCard* sections_;
    SongOptions* options_;
    AutomationPanel* automation_;
    QBoxLayout* optionsRow_;
};
