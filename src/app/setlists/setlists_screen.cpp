/*
 * Runs the Setlists screen from the shell's state, keeping only the selected setlist's id. refresh
 * redraws everything from the shell's setlists, songs and playing state. It runs on each of those
 * three change signals and after a selection. Edits copy the selected setlist, change the copy and
 * hand the whole list back through setSetlists, whose setlistsChanged then redraws. While the
 * selected setlist is playing, refresh also refills the shell's hand-over slot.
 */
#include "app/setlists/setlists_screen.h"

#include "app/context/app_context.h"
#include "app/controls/card.h"
#include "app/controls/confirm.h"
#include "app/export/export_audio.h"
#include "app/setlists/live_panel.h"
#include "app/setlists/running_order.h"
#include "app/setlists/setlist_list.h"
#include "app/setlists/setlist_playback.h"
#include "app/widgets/screen_columns.h"
#include "library/setlist_songs.h"
#include "rhythm/duration_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

SetlistsScreen::SetlistsScreen(AppContext& context, QWidget* parent) : Screen(parent), context_(context)
{
    // Starts on the first setlist; with none, selectedId_ stays unset and refresh shows the empty
    // card.
    if (!context_.setlists().empty())
        selectedId_ = context_.setlists().front().id;

    list_ = new SetlistList([this] { addSetlist(); },
                            [this](const std::string& id) {
                                // Selection changes nothing in the shell, so no signal arrives and
                                // refresh has to be called directly.
                                selectedId_ = id;
                                refresh();
                            },
                            this);
    editor_ = makeEditor();
    empty_ = makeEmpty();

    columns_ = new ScreenColumns(this, ScreenColumns::listSide);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(columns_);
    columns_->side()->addWidget(list_);
    columns_->side()->addStretch(1);
    columns_->main()->addWidget(editor_);
    columns_->main()->addWidget(empty_);
    columns_->main()->addStretch(1);
    columns_->setCards({list_, header_, live_, order_, empty_});

    connect(&context_, &AppContext::setlistsChanged, this, &SetlistsScreen::refresh);
    connect(&context_, &AppContext::songsChanged, this, &SetlistsScreen::refresh);
    connect(&context_, &AppContext::playingChanged, this, &SetlistsScreen::refresh);
    refresh();
}

QWidget* SetlistsScreen::makeEditor()
{
    auto* editor = new QWidget(this);
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    header_ = new Card({}, editor);
    name_ = new QLineEdit(header_);
    name_->setAccessibleName("Setlist name");
    // textEdited fires on the user's typing but not on setText, so refresh writing the name back
    // does not cause another rename.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const Setlist* setlist = selected()) {
            Setlist renamed = *setlist;
            renamed.name = text.toStdString();
            change(renamed);
        }
    });
    summary_ = new QLabel(header_);
    summary_->setObjectName("setlistSummary");
    header_->body()->addWidget(name_);
    header_->body()->addWidget(summary_);
    layout->addWidget(header_);

    live_ = new LivePanel(
        context_, [this](int position) { playPosition(position); }, editor);
    layout->addWidget(live_);

    order_ = new RunningOrder({.setAutoAdvance =
                                   [this](bool on) {
                                       Setlist next = *selected();
                                       next.autoAdvance = on;
                                       change(next);
                                   },
                               .play = [this](int position) { playPosition(position); },
                               .swap =
                                   [this](int a, int b) {
                                       Setlist next = *selected();
                                       const std::vector<SetlistEntry> running = setlistSongs(next, context_.songs());
                                       // Running-order rows are positions in `running`. Each
                                       // position's `entry` is used as the index into songIds, so
                                       // the swap and the erase act on the stored ids behind the
                                       // rows rather than assuming that positions and indices
                                       // match.
                                       std::swap(next.songIds[running[a].entry], next.songIds[running[b].entry]);
                                       change(next);
                                   },
                               .remove =
                                   [this](int position) {
                                       Setlist next = *selected();
                                       const std::vector<SetlistEntry> running = setlistSongs(next, context_.songs());
                                       next.songIds.erase(next.songIds.begin() +
                                                          static_cast<std::ptrdiff_t>(running[position].entry));
                                       change(next);
                                   },
                               .add =
                                   [this](const std::string& songId) {
                                       Setlist next = *selected();
                                       // New songs go to the end of the setlist.
                                       next.songIds.push_back(songId);
                                       change(next);
                                   },
                               .deleteSetlist = [this] { deleteSelected(); },
                               .exportAudio =
                                   [this] {
                                       if (const Setlist* setlist = selected())
                                           exportAudio(window(), context_, setlistSource(*setlist, context_.songs()));
                                   }},
                              editor);
    layout->addWidget(order_);
    return editor;
}

Card* SetlistsScreen::makeEmpty()
{
    auto* empty = new Card({}, this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel("No setlist selected. ", empty));
    auto* create = new QPushButton("Create one", empty);
    create->setAccessibleName("Create one");
    connect(create, &QPushButton::clicked, this, &SetlistsScreen::addSetlist);
    line->addWidget(create);
    line->addStretch(1);
    empty->body()->addLayout(line);
    return empty;
}

const Setlist* SetlistsScreen::selected() const
{
    const std::vector<Setlist>& setlists = context_.setlists();
    const auto found = std::find_if(setlists.begin(), setlists.end(),
                                    [this](const Setlist& setlist) { return setlist.id == selectedId_; });
    // nullptr when no setlist has the id, as after a delete or when there are no setlists.
    return found == setlists.end() ? nullptr : &*found;
}

std::optional<int> SetlistsScreen::playingPosition() const
{
    const auto& playing = context_.playing();
    // The run belongs to this screen only when the shell's NowPlaying came from a setlist with the
    // selected id. The index is not range-checked here; refresh and RunningOrder check it.
    if (!playing || playing->source != PlaySource::Setlist || playing->setlistId != selectedId_ ||
        selected() == nullptr)
        return std::nullopt;
    return playing->index;
}

void SetlistsScreen::addSetlist()
{
    Setlist setlist{.id = newId(), .name = "New setlist", .songIds = {}, .autoAdvance = false};
    std::vector<Setlist> setlists = context_.setlists();
    // The id is selected before the list is handed over, so the refresh that follows
    // setlistsChanged already shows the new setlist.
    selectedId_ = setlist.id;
    setlists.push_back(std::move(setlist));
    context_.setSetlists(std::move(setlists));
}

void SetlistsScreen::change(const Setlist& setlist)
{
    std::vector<Setlist> setlists = context_.setlists();
    // Matching is by id; if no setlist has it, the list is still handed over unchanged and saved.
    for (Setlist& old : setlists)
        if (old.id == setlist.id)
            old = setlist;
    context_.setSetlists(std::move(setlists));
}

void SetlistsScreen::deleteSelected()
{
    const Setlist* setlist = selected();
    // With no selection, or when the user declines, nothing changes.
    if (setlist == nullptr || !confirm("Delete setlist \"" + QString::fromStdString(setlist->name) + "\"?", window()))
        return;
    std::vector<Setlist> setlists = context_.setlists();
    std::erase_if(setlists, [this](const Setlist& old) { return old.id == selectedId_; });
    // What plays goes on; with its setlist gone, it hands over to nothing.
    selectedId_.clear();
    context_.setSetlists(std::move(setlists));
}

void SetlistsScreen::playPosition(int position)
{
    playSetlistSong(context_, selectedId_, position);
}

void SetlistsScreen::refresh()
{
    list_->show(context_.setlists(), selectedId_);
    const Setlist* setlist = selected();
    editor_->setVisible(setlist != nullptr);
    empty_->setVisible(setlist == nullptr);
    columns_->orderTabsSoon();
    if (setlist == nullptr)
        return;

    const std::vector<SetlistEntry> running = setlistSongs(*setlist, context_.songs());
    const QString name = QString::fromStdString(setlist->name);
    // QLineEdit::setText moves the cursor to the end. Because typing leads back here through
    // change and setlistsChanged, writing only on a real difference keeps the cursor where the
    // user is typing.
    if (name_->text() != name)
        name_->setText(name);
    summary_->setText(QString::number(running.size()) + QString::fromUtf8(" songs · ") +
                      QString::fromStdString(formatDuration(setlistDuration(running))));

    const std::optional<int> position = playingPosition();
    const int count = static_cast<int>(running.size());
    // The panel shows only for a position inside the current list. For example, index 5 after
    // removals leave 5 songs hides it.
    const bool live = position && *position >= 0 && *position < count;
    if (live)
        live_->show(*running[*position].song, *position, count);
    live_->setVisible(live);
    // The running order takes the position unchecked. After this step, the hand-over queues
    // position + 1 only while auto-advance is on and a song follows. With three songs, playing
    // position 1 queues 2, and playing position 2 leaves the slot empty. When another source is
    // playing, the slot is left alone.
    order_->show(*setlist, running, context_.songs(), position);

    // Only a song that ends by itself hands over; the shell empties the slot on every play and
    // stop, and this fills it again while the run is in view.
    if (position)
        context_.onEnd() = setlist->autoAdvance && *position + 1 < count
                               ? nextSongAfterPause(context_, setlist->id, *position + 1)
                               : HandOver{};
}
