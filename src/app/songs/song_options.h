#pragma once
// The "Song options" card: looping the whole song, the song's notes, and "Duplicate", "Share
// file" and "Delete" for the song. Interface thread only.

#include "app/controls/card.h"

#include <functional>
#include <optional>
#include <string>

class QPlainTextEdit;
class ToggleSwitch;
struct Song;

struct SongOptionActions {
    std::function<void(bool)> loop;
    std::function<void(std::optional<std::string>)> notes;
    std::function<void()> duplicate;
    std::function<void()> share;
    std::function<void()> exportAudio;
    std::function<void()> remove;
};

class SongOptions : public Card {
public:
    SongOptions(SongOptionActions actions, QWidget* parent = nullptr);

    void show(const Song& song);

private:
    SongOptionActions actions_;
    ToggleSwitch* loop_;
    QPlainTextEdit* notes_;
};
