/*
 * Lays out the header row and refreshes it from each song snapshot. The name and duration are set
 * only when their text differs, so a name being typed keeps its cursor. The section strip exists
 * only while playing: show creates it on the first playing snapshot, passes later songs to it with
 * setSong, and destroys it once playback stops.
 */
#include "app/songs/song_header.h"

#include "app/controls/play_button.h"
#include "app/songs/section_strip.h"
#include "rhythm/duration_text.h"
#include "rhythm/song.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SongHeader::SongHeader(AppContext& context, std::function<void()> togglePlay,
                       std::function<void(const std::string&)> rename, QWidget* parent)
    : Card({}, parent), context_(context)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    play_ = new PlayButton(std::move(togglePlay), PlayButton::Size::Normal, this);
    row->addWidget(play_);
    name_ = new QLineEdit(this);
    name_->setObjectName("songName");
    name_->setAccessibleName("Song name");
    // textEdited fires only for typing, not for setText in show, so refreshing the name never
    // reports a rename back.
    connect(name_, &QLineEdit::textEdited, this,
            [rename = std::move(rename)](const QString& text) { rename(text.toStdString()); });
    row->addWidget(name_, 1);
    duration_ = new QLabel(this);
    duration_->setObjectName("songDuration");
    // Screen readers read a label's text as its name: the duration itself, described as such.
    duration_->setAccessibleDescription("Song duration");
    row->addWidget(duration_);
    body()->addLayout(row);
}

void SongHeader::show(const Song& song, bool playing)
{
    play_->setPlaying(playing);
    const QString name = QString::fromStdString(song.name);
    if (name_->text() != name) {
        name_->setText(name);
        // A name longer than the field reads from its start, not its end.
        if (!name_->hasFocus())
            name_->home(false);
    }
    const QString duration = QString::fromStdString(formatDuration(songDuration(song)));
    if (duration_->text() != duration)
        duration_->setText(duration);
    if (playing && strip_ == nullptr) {
        strip_ = new SectionStrip(context_, song, this);
        body()->addWidget(strip_);
    } else if (playing) {
        strip_->setSong(song);
    } else if (strip_ != nullptr) {
        // hide takes the strip off screen at once, and deleteLater frees it after the current
        // event. Clearing strip_ makes the next playing snapshot build a new strip.
        strip_->hide();
        strip_->deleteLater();
        strip_ = nullptr;
    }
}
