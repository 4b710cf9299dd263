#pragma once
// The song editor's first card: the start/stop button, the song's name, its length and, while
// the song plays, where playback is. Interface thread only.

#include "app/controls/card.h"

#include <functional>
#include <string>

class AppContext;
class PlayButton;
class QLabel;
class QLineEdit;
class SectionStrip;
struct Song;

class SongHeader : public Card {
public:
    SongHeader(AppContext& context, std::function<void()> togglePlay, std::function<void(const std::string&)> rename,
               QWidget* parent = nullptr);

    // The strip stands under the name while the song plays.
    void show(const Song& song, bool playing);

private:
    AppContext& context_;
    PlayButton* play_;
    QLineEdit* name_;
    QLabel* duration_;
    SectionStrip* strip_ = nullptr;
};
