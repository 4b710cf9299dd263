/*
 * Owns the Tala settings and the rhythm built from them, and lays the cards out in main and side
 * columns. Each card that edits settings gets the same callback into change(). change() rebuilds
 * the rhythm, updates a running tāḷa in the engine, saves the settings and refreshes every card.
 * Settings and playing changes from the context also trigger refresh(). Playback position reaches
 * the header only while the tāḷa itself is playing.
 */
#include "app/tala/tala_screen.h"

#include "app/context/app_context.h"
#include "app/controls/theme.h"
#include "app/export/export_card.h"
#include "app/tala/beat_sound_panel.h"
#include "app/tala/carnatic_card.h"
#include "app/tala/drone_panel.h"
#include "app/tala/hindustani_card.h"
#include "app/tala/levels_panel.h"
#include "app/tala/song_map_panel.h"
#include "app/tala/tala_guide.h"
#include "app/tala/tala_header.h"
#include "app/tala/tala_tempo_card.h"
#include "app/widgets/screen_columns.h"
#include "audio/engine/audio_engine.h"
#include "library/tala_settings_json.h"

#include <QVBoxLayout>

TalaScreen::TalaScreen(AppContext& context, QWidget* parent)
    : Screen(parent),
      context_(context),
      settings_(loadTalaSettings(context.store())),
      rhythm_(rhythmFromTalaSettings(settings_))
{
    // Every editing card shares this callback, so an edit from any card goes through the same
    // rebuild, save and refresh.
    auto onChange = [this](const TalaSettings& settings) { change(settings); };
    header_ = new TalaHeader(
        settings_, rhythm_, onChange, [this] { togglePlay(); }, this);
    tempo_ = new TalaTempoCard(settings_, onChange, this);
    guide_ = new TalaGuide(settings_, onChange, this);
    carnatic_ = new CarnaticCard(settings_, onChange, this);
    hindustani_ = new HindustaniCard(settings_, onChange, this);
    beatSound_ = new BeatSoundPanel(context_, this);
    drone_ = new DronePanel(context_, this);
    levels_ = new LevelsPanel(context_, this);
    songMap_ = new SongMapPanel(context_, onChange, this);
    export_ = new ExportCard(
        context_,
        [this] {
            // The drone sounds under the tāḷa as it would when the tāḷa starts: with it, or
            // already sounding.
            const DroneSettings& drone = context_.settings().mix.drone;
            // The drone is included when it is not off and either sounds with the tāḷa or is
            // already running in the engine.
            const bool droneOn = drone.kind != droneKind::off && (drone.withTala || context_.engine().droneRunning());
            return talaSource(rhythm_, settings_.bpm, droneOn);
        },
        "The tāḷa for a number of cycles, with the drone when it is on, as a WAV or FLAC file.", this);

    columns_ = new ScreenColumns(this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(columns_);
    for (QWidget* card : std::initializer_list<QWidget*>{header_, tempo_, guide_})
        columns_->main()->addWidget(card);
    columns_->main()->addStretch(1);
    for (QWidget* card :
         std::initializer_list<QWidget*>{carnatic_, hindustani_, beatSound_, drone_, levels_, songMap_, export_})
        columns_->side()->addWidget(card);
    columns_->side()->addStretch(1);
    // The cards are also listed in one order across both columns for setCards.
    columns_->setCards(
        {header_, tempo_, guide_, carnatic_, hindustani_, beatSound_, drone_, levels_, songMap_, export_});

    connect(&context_, &AppContext::settingsChanged, this, &TalaScreen::refresh);
    connect(&context_, &AppContext::playingChanged, this, &TalaScreen::refresh);
    connect(&context_, &AppContext::nowChanged, this, [this] {
        if (talaPlaying())
            header_->showNow(context_.now());
    });
    // Coming back to a tala that plays on: the engine gets the song of the settings as stored.
    if (talaPlaying())
        context_.engine().update(liveSong(rhythm_, settings_.bpm));
    // The settings are saved at construction too, so the store holds what the screen shows.
    saveTalaSettings(context_.store(), settings_);
    refresh();
}

bool TalaScreen::talaPlaying() const
{
    const auto& playing = context_.playing();
    // Playback started from another screen does not count, so this screen never stops it or
    // follows its position.
    return playing && playing->source == PlaySource::Tala;
}

void TalaScreen::togglePlay()
{
    if (talaPlaying())
        context_.stop();
    else
        context_.play(liveSong(rhythm_, settings_.bpm), NowPlaying{.source = PlaySource::Tala});
}

void TalaScreen::change(const TalaSettings& settings)
{
    settings_ = settings;
    // The rhythm is rebuilt before the engine update so the live song matches the new settings.
    rhythm_ = rhythmFromTalaSettings(settings_);
    if (talaPlaying())
        context_.engine().update(liveSong(rhythm_, settings_.bpm));
    saveTalaSettings(context_.store(), settings_);
    refresh();
}

void TalaScreen::refresh()
{
    const bool playing = talaPlaying();
    header_->show(settings_, rhythm_, playing);
    if (playing)
        header_->showNow(context_.now());
    tempo_->show(settings_);
    guide_->show(settings_);
    const bool hindustani = isHindustani(settings_);
    // Only the card for the current family is visible, and only that card is given the settings.
    carnatic_->setVisible(!hindustani);
    hindustani_->setVisible(hindustani);
    if (hindustani)
        hindustani_->show(settings_);
    else
        carnatic_->show(settings_);
    beatSound_->show(settings_.family);
    drone_->show(settings_.family, playing);
    levels_->show(settings_.family);
    songMap_->show(settings_, rhythm_);
    // Refreshing ends by asking the columns to order the tab sequence again.
    columns_->orderTabsSoon();
}
