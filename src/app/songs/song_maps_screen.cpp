/*
 * Runs the Song maps screen: the song list beside the editor for the selected song, or an empty
 * card when no song is selected. The screen itself keeps only selectedId_ and wasPlaying_, while
 * songs, setlists and playback live in context_. Every edit builds a changed copy of the songs
 * vector and stores it with setSongs. songsChanged and playingChanged call refresh, which redraws
 * the list and editor from the context. nowChanged calls showNow, which only moves the mark on the
 * playing section. addSong, duplicateSong and importFile set selectedId_ before setSongs and do
 * not call refresh themselves.
 */
#include "app/songs/song_maps_screen.h"

#include "app/context/app_context.h"
#include "app/controls/card.h"
#include "app/controls/confirm.h"
#include "app/controls/file_dialogs.h"
#include "app/export/export_audio.h"
#include "app/songs/song_editor.h"
#include "app/songs/song_edits.h"
#include "app/songs/song_list.h"
#include "app/widgets/screen_columns.h"
#include "audio/engine/audio_engine.h"
#include "library/setlist_songs.h"
#include "library/song_file.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void tell(QWidget* parent, const std::string& message)
{
    QMessageBox::warning(parent, "Song maps", QString::fromStdString(message));
}

} // namespace

SongMapsScreen::SongMapsScreen(AppContext& context, QWidget* parent) : Screen(parent), context_(context)
{
    // The first stored song is selected at start. With no songs, selectedId_ stays empty and the
    // empty card shows.
    const auto& songs = context_.songs();
    if (!songs.empty())
        selectedId_ = songs.front().id;

    list_ = new SongList({.add = [this] { addSong(); },
                          .select = [this](const std::string& id) { select(id); },
                          .import = [this] { importFile(); },
                          .exportAll = [this] { exportAll(); },
                          .showAgain = [this] { refresh(); }},
                         this);
    editor_ = new SongEditor(context_,
                             {.change = [this](const Song& song) { change(song); },
                              .togglePlay = [this] { togglePlay(); },
                              .playFrom = [this](int section) { playFrom(section); },
                              .duplicate = [this] { duplicateSong(); },
                              .share = [this] { shareSong(); },
                              .exportAudio =
                                  [this] {
                                      if (const Song* song = selectedSong())
                                          exportAudio(window(), context_, songSource(*song));
                                  },
                              .remove = [this] { deleteSong(); }},
                             this);

    auto* emptyCard = new Card({}, this);
    auto* emptyRow = new QHBoxLayout;
    emptyRow->addWidget(new QLabel("No song maps yet. ", emptyCard));
    auto* create = new QPushButton("Create one", emptyCard);
    create->setAccessibleName("Create one");
    create->setCursor(Qt::PointingHandCursor);
    connect(create, &QPushButton::clicked, this, [this] { addSong(); });
    emptyRow->addWidget(create);
    emptyRow->addStretch(1);
    emptyCard->body()->addLayout(emptyRow);
    empty_ = emptyCard;

    columns_ = new ScreenColumns(this, ScreenColumns::listSide);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(columns_);
    columns_->side()->addWidget(list_);
    columns_->side()->addStretch(1);
    columns_->main()->addWidget(editor_);
    columns_->main()->addWidget(empty_);
    columns_->main()->addStretch(1);
    std::vector<Card*> cards = editor_->cards();
    cards.push_back(list_);
    cards.push_back(emptyCard);
    // setCards gets every card on the screen: the editor's four, the list and the empty card.
    columns_->setCards(std::move(cards));

    connect(&context_, &AppContext::songsChanged, this, &SongMapsScreen::refresh);
    connect(&context_, &AppContext::playingChanged, this, &SongMapsScreen::refresh);
    connect(&context_, &AppContext::nowChanged, this, &SongMapsScreen::showNow);
    refresh();
}

const Song* SongMapsScreen::selectedSong() const
{
    const auto& songs = context_.songs();
    // The id is searched afresh on every call, so an id with no matching song gives null.
    const auto found = std::find_if(songs.begin(), songs.end(), [this](const Song& s) { return s.id == selectedId_; });
    return found == songs.end() ? nullptr : &*found;
}

bool SongMapsScreen::selectedPlaying() const
{
    const auto& playing = context_.playing();
    // The empty-id check means nothing counts as playing while no song is selected.
    return playing && playing->source == PlaySource::Song && !selectedId_.empty() && playing->songId == selectedId_;
}

void SongMapsScreen::select(const std::string& id)
{
    selectedId_ = id;
    refresh();
}

void SongMapsScreen::change(const Song& song)
{
    std::vector<Song> songs = context_.songs();
    const auto found = std::find_if(songs.begin(), songs.end(), [&song](const Song& s) { return s.id == song.id; });
    if (found == songs.end())
        return;
    *found = song;
    // Only while the selected song plays is the edit also passed to the engine with update, so the
    // sounding playback follows it.
    const bool playing = selectedPlaying();
    context_.setSongs(std::move(songs));
    if (playing)
        context_.engine().update(song);
}

void SongMapsScreen::togglePlay()
{
    // The button stops only when the selected song is the one playing. Otherwise it plays the
    // selected song from section 0 through playFrom.
    if (selectedPlaying())
        context_.stop();
    else
        playFrom(0);
}

void SongMapsScreen::playFrom(int section)
{
    const Song* song = selectedSong();
    if (song == nullptr)
        return;
    // While this song already plays, the engine jumps to the section instead of starting a new
    // play.
    if (selectedPlaying())
        context_.engine().jumpTo(section);
    else
        context_.play(*song, NowPlaying{.source = PlaySource::Song, .songId = song->id}, section);
}

void SongMapsScreen::addSong()
{
    std::vector<Song> songs = context_.songs();
    songs.push_back(newSong());
    selectedId_ = songs.back().id;
    context_.setSongs(std::move(songs));
}

void SongMapsScreen::importFile()
{
    const auto opened = openFile(kSongFileAccept, window());
    if (!opened)
        return;
    if (!opened->error.empty())
        return tell(window(), opened->error);
    SongImport imported = importSongs(opened->text);
    if (!imported.ok())
        return tell(window(), imported.error);
    std::vector<Song> songs = context_.songs();
    std::vector<Setlist> setlists = context_.setlists();
    // The first imported song becomes selected. An import that brings no songs keeps the current
    // selection.
    if (!imported.songs.empty())
        selectedId_ = imported.songs.front().id;
    songs.insert(songs.end(), std::make_move_iterator(imported.songs.begin()),
                 std::make_move_iterator(imported.songs.end()));
    setlists.insert(setlists.end(), std::make_move_iterator(imported.setlists.begin()),
                    std::make_move_iterator(imported.setlists.end()));
    context_.setSetlists(std::move(setlists));
    context_.setSongs(std::move(songs));
    if (!imported.notices.empty()) {
        std::string notices;
        for (const std::string& notice : imported.notices)
            notices += (notices.empty() ? "" : "\n") + notice;
        QMessageBox::information(window(), "Song maps", QString::fromStdString(notices));
    }
}

void SongMapsScreen::exportAll()
{
    if (const auto error = saveFile(kAllSongsFileName, exportSongs(context_.songs(), context_.setlists()),
                                    "application/json", window()))
        tell(window(), *error);
}

void SongMapsScreen::duplicateSong()
{
    const Song* song = selectedSong();
    if (song == nullptr)
        return;
    std::vector<Song> songs = context_.songs();
    songs.push_back(songCopy(*song));
    selectedId_ = songs.back().id;
    context_.setSongs(std::move(songs));
}

void SongMapsScreen::shareSong()
{
    const Song* song = selectedSong();
    if (song == nullptr)
        return;
    if (const auto error = saveFile(shareFileName(song->name), exportSongs({*song}, {}), "application/json", window()))
        tell(window(), *error);
}

void SongMapsScreen::deleteSong()
{
    const Song* song = selectedSong();
    if (song == nullptr)
        return;
    // The id is copied out because the dialog and the stores below may replace the songs that song
    // points into.
    const std::string id = song->id;
    if (!confirm("Delete \"" + QString::fromStdString(song->name) + "\"?", window()))
        return;
    // Playback of the selected song is stopped before the song leaves the store.
    if (selectedPlaying())
        context_.stop();
    std::vector<Song> songs = context_.songs();
    std::erase_if(songs, [&id](const Song& s) { return s.id == id; });
    // After a deletion the first remaining song is selected. With none left the id is empty, which
    // shows the empty card.
    selectedId_ = songs.empty() ? std::string{} : songs.front().id;
    context_.setSetlists(withoutSong(context_.setlists(), id));
    context_.setSongs(std::move(songs));
}

void SongMapsScreen::refresh()
{
    const Song* song = selectedSong();
    const bool playing = selectedPlaying();
    // reshaped records whether the list or the editor added or removed controls. That, or a change
    // in playing (which adds or removes the header's strip), asks the columns to order tabs again.
    bool reshaped = list_->show(context_.songs(), selectedId_);
    editor_->setVisible(song != nullptr);
    empty_->setVisible(song == nullptr);
    // The editor is refreshed only for an existing song. With no song selected it keeps its last
    // content, hidden.
    if (song != nullptr)
        reshaped = editor_->show(*song, playing) || reshaped;
    if (reshaped || playing != wasPlaying_)
        columns_->orderTabsSoon();
    wasPlaying_ = playing;
    // refresh ends with showNow so that the section mark follows a change of selection or playback
    // without waiting for the next now.
    showNow();
}

void SongMapsScreen::showNow()
{
    const auto& beat = context_.now().beat;
    // No beat, a negative section, or playback of anything other than the selected song clears the
    // mark. For example, beat->section 2 marks the third block.
    editor_->showCurrent(selectedPlaying() && beat && beat->section >= 0 ? std::optional<int>(beat->section)
                                                                         : std::nullopt);
}
