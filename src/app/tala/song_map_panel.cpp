/*
 * Builds a card that turns the current tāḷa into a two-section song map and offers a tempo stepper
 * for use during playback. show() must run first, because both the button and the stepper work
 * only from the settings and rhythm it stores. The stepper copies those settings, puts in the
 * clamped tempo and hands the copy to the change callback. The button asks for a name, appends a
 * new song to the context's list and switches the tab to Song maps.
 */
#include "app/tala/song_map_panel.h"

#include "app/context/app_context.h"
#include "app/context/screen_id.h"
#include "app/controls/stepper.h"
#include "app/widgets/tempo_text.h"
#include "rhythm/tempo.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each of the two sections gets this many bars.
constexpr int sectionBars = 4;

} // namespace

SongMapPanel::SongMapPanel(AppContext& context, TalaChange onChange, QWidget* parent)
    : Card({}, parent), context_(context), onChange_(std::move(onChange))
{
    auto* button = new QPushButton("Make a song map from this tāḷa", this);
    button->setAccessibleName(button->text());
    button->setObjectName("bigAction");
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, &SongMapPanel::makeSongMap);
    body()->addWidget(button);
    auto* note = new QLabel("Adds a two-speed map (first and second kalam); edit bars and tempos in Song maps.", this);
    note->setObjectName("hint");
    note->setWordWrap(true);
    body()->addWidget(note);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel("Tempo nudge while playing: ", this);
    label->setObjectName("nudgeLabel");
    label->setWordWrap(true);
    row->addWidget(label, 1);
    // Each step starts from the copy that show() stored, so the tempo nudge keeps every other
    // setting as the screen last showed it. The tempo is clamped before it is handed on.
    nudge_ = new Stepper(
        "tempo", {10, 600, 1},
        [this](double bpm) {
            TalaSettings next = settings_;
            next.bpm = clampBpm(bpm);
            onChange_(next);
        },
        56, this);
    row->addWidget(nudge_);
    body()->addLayout(row);
}

void SongMapPanel::show(const TalaSettings& settings, const Rhythm& rhythm)
{
    // These copies are the only source for the suggested name, the sections' rhythm and the
    // stepper's other settings.
    settings_ = settings;
    rhythm_ = rhythm;
    nudge_->setValue(settings.bpm);
}

void SongMapPanel::makeSongMap()
{
    bool accepted = false;
    // The suggested name is the rhythm's name, a middle dot, then the tempo as tempoText writes
    // it.
    const QString suggestion = QString::fromStdString(rhythm_.name) + " · " + tempoText(settings_.bpm);
    const QString name = QInputDialog::getText(window(), "Make a song map", "Name for the new song map",
                                               QLineEdit::Normal, suggestion, &accepted);
    // A name of only spaces counts as empty. A name that is kept is stored as typed, without
    // trimming.
    if (!accepted || name.trimmed().isEmpty())
        return;
    Song song;
    song.id = newId();
    song.name = name.toStdString();
    // The new song has no count-in bars and loop turned off. Its automation is copied from the app
    // settings as they stand at this moment.
    song.countInBars = 0;
    song.loop = false;
    song.automation = context_.settings().automation;
    // A section's tempo stops at the tempo limit, so a fast first kalam keeps a second one
    // that can be played and stored.
    song.sections = {
        Section{.id = newId(),
                .name = "Vilambit / first kalam",
                .rhythm = rhythm_,
                .bpm = settings_.bpm,
                .bars = sectionBars},
        Section{.id = newId(),
                .name = "Madhya / second kalam",
                .rhythm = rhythm_,
                .bpm = clampBpm(2 * settings_.bpm),
                .bars = sectionBars},
    };
    // The list is copied, extended and set back whole, so the context receives the complete new
    // list in one call.
    std::vector<Song> songs = context_.songs();
    songs.push_back(std::move(song));
    context_.setSongs(std::move(songs));
    // The tab is set by the Song maps screen's text, so the new map is on view straight after it
    // is added.
    context_.setSettings({.tab = screenText(ScreenId::Songs)});
}
