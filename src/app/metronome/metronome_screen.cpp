/*
 * Builds the Metronome screen from its cards and sends every edit down one path. Each card gets a
 * callback that stores a settings patch in the context and, while the metronome is the source
 * playing, hands the engine a new live song. Context signals for settings and playing state run
 * refresh, which sets every card and the beat grid back to the stored settings. The now signal
 * only moves the grid's position. Keys reach the screen through takeKey, which sends tempo changes
 * through the tempo card so they pass its clamp.
 */
#include "app/metronome/metronome_screen.h"

#include "app/context/app_context.h"
#include "app/controls/card.h"
#include "app/controls/theme.h"
#include "app/export/export_card.h"
#include "app/metronome/meter_card.h"
#include "app/metronome/sound_card.h"
#include "app/metronome/tempo_card.h"
#include "app/widgets/automation_panel.h"
#include "app/widgets/beat_grid.h"
#include "app/widgets/screen_columns.h"
#include "audio/engine/audio_engine.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace { } // namespace

MetronomeScreen::MetronomeScreen(AppContext& context, QWidget* parent) : Screen(parent), context_(context)
{
    // The tempo, grid and meter edits all share this one callback, so a stored change also reaches
    // the engine while the metronome plays.
    auto changeSettings = [this](const SettingsPatch& patch) { change(patch); };
    tempo_ = new TempoCard(
        context_, changeSettings, [this] { togglePlay(); }, this);
    makeGridCard();
    meter_ = new MeterCard(context_, changeSettings, this);
    sound_ = new SoundCard(context_, this);
    const Settings& settings = context_.settings();
    automation_ = new AutomationPanel(
        settings.automation,
        [this](const AutomationPatch& patch) {
            // The automation is read anew from the context at each edit, and the panel's patch is
            // applied to that.
            change({.automation = patched(context_.settings().automation, patch)});
        },
        settings.countInBars, [this](int bars) { change({.countInBars = bars}); }, this);
    export_ = new ExportCard(
        context_, [this] { return metronomeSource(context_.settings()); },
        "A click track of this rhythm and tempo, with the count-in and the practice automation, as a WAV or "
        "FLAC file.",
        this);
    keyNote_ = new QLabel(QString::fromUtf8("Keys: Space start/stop · ↑↓ tempo (Shift ±5) · T tap"), this);
    keyNote_->setObjectName("note");
    keyNote_->setWordWrap(true);

    columns_ = new ScreenColumns(this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(columns_);
    columns_->main()->addWidget(tempo_);
    columns_->main()->addWidget(gridCard_);
    columns_->main()->addWidget(meter_);
    columns_->main()->addStretch(1);
    columns_->side()->addWidget(sound_);
    columns_->side()->addWidget(automation_);
    columns_->side()->addWidget(export_);
    columns_->side()->addWidget(keyNote_);
    columns_->side()->addStretch(1);
    columns_->setCards({tempo_, gridCard_, meter_, sound_, automation_, export_});

    // Settings and playing-state changes redraw every card. The now signal only moves the grid's
    // position, without rebuilding the cards.
    connect(&context_, &AppContext::settingsChanged, this, &MetronomeScreen::refresh);
    connect(&context_, &AppContext::playingChanged, this, &MetronomeScreen::refresh);
    connect(&context_, &AppContext::nowChanged, this, &MetronomeScreen::showNow);
    // Fills every card from the stored settings before the screen is first shown.
    refresh();
}

QWidget* MetronomeScreen::makeGridCard()
{
    gridCard_ = new Card({}, this);
    grid_ = new BeatGrid(
        context_.settings().rhythm, [this](const Rhythm& rhythm) { change({.rhythm = rhythm}); }, false, gridCard_);
    // The beats wrap onto further rows, so a bar of any length fits the card.
    gridCard_->body()->addWidget(grid_);
    auto* hint = new QLabel("Tap a beat to change its accent (strong \u2192 normal \u2192 soft \u2192 silent). "
                            "Tap a dot to rest or accent a subdivision.",
                            gridCard_);
    hint->setObjectName("gridHint");
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    gridCard_->body()->addWidget(hint);
    return gridCard_;
}

bool MetronomeScreen::metronomePlaying() const
{
    const auto& playing = context_.playing();
    // False while another source plays, so togglePlay then starts the metronome rather than
    // stopping that source.
    return playing && playing->source == PlaySource::Metronome;
}

void MetronomeScreen::togglePlay()
{
    if (metronomePlaying()) {
        context_.stop();
        return;
    }
    const Settings& settings = context_.settings();
    // The NowPlaying tag set here is what metronomePlaying checks afterwards.
    context_.play(liveSong(settings.rhythm, settings.bpm, settings.automation, settings.countInBars),
                  NowPlaying{.source = PlaySource::Metronome});
}

void MetronomeScreen::change(const SettingsPatch& patch)
{
    // The settings are stored first, so the live song built below reads the new values.
    context_.setSettings(patch);
    if (metronomePlaying()) {
        const Settings& settings = context_.settings();
        // update rather than play, so playback continues with the new song instead of starting
        // over.
        context_.engine().update(liveSong(settings.rhythm, settings.bpm, settings.automation, settings.countInBars));
    }
}

void MetronomeScreen::refresh()
{
    const Settings& settings = context_.settings();
    tempo_->refresh();
    meter_->refresh();
    sound_->refresh();
    automation_->setAutomation(settings.automation);
    automation_->setCountInBars(settings.countInBars);
    grid_->setRhythm(settings.rhythm);
    // The grid is shown as active only while the metronome itself plays.
    grid_->setActive(metronomePlaying());
    showNow();
    columns_->orderTabsSoon();
}

void MetronomeScreen::showNow()
{
    const NowSnapshot& now = context_.now();
    grid_->setNow(now.beat, now.tick);
}

bool MetronomeScreen::takeKey(const QKeyEvent& key)
{
    // Shift gives steps of 5 bpm, otherwise 1. For example, Shift+Up at 120 asks for 125, which
    // then passes the tempo clamp.
    const double step = key.modifiers() & Qt::ShiftModifier ? 5 : 1;
    switch (key.key()) {
    case Qt::Key_Space:
        // Auto-repeat is ignored so a held Space does not start and stop over and over. The arrows
        // accept repeats so a held key sweeps the tempo.
        if (!key.isAutoRepeat())
            togglePlay();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Right:
        // Goes through the tempo card's setBpm so the clamp and the no-change check apply.
        tempo_->setBpm(context_.settings().bpm + step);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Left:
        tempo_->setBpm(context_.settings().bpm - step);
        return true;
    case Qt::Key_T:
        if (!key.isAutoRepeat())
            tempo_->tap();
        return true;
    default:
        // False tells the caller the key was not used here.
        return false;
    }
}
