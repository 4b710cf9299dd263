/*
 * Runs the Tuner screen. It owns the settings, the listening, the last pitch, the strokes, the
 * chord history and the reference player, and draws the three cards from them. Tracker frames and
 * strikes land in takeFrame and takeStrike, which store the reading and redraw only the reading.
 * Card actions go through change, the listen toggle or the sound toggles, and each ends in
 * refresh, which redraws every card. Settings are saved on each change, and the tracker's mode and
 * A4 follow them.
 */
#include "app/tuner/tuner_screen.h"

#include "app/context/app_context.h"
#include "app/tuner/chord_view.h"
#include "app/tuner/level_bar.h"
#include "app/tuner/listening_card.h"
#include "app/tuner/note_view.h"
#include "app/tuner/sa_card.h"
#include "app/tuner/strike_view.h"
#include "app/tuner/tuning_card.h"
#include "app/widgets/screen_columns.h"
#include "audio/engine/audio_engine.h"
#include "library/tuner_settings_json.h"

#include <QVBoxLayout>

#include <chrono>

namespace {

// Strokes kept in the list.
constexpr std::size_t keptStrikes = 8;

} // namespace

TunerScreen::TunerScreen(AppContext& context, MicrophoneAccess microphone, QWidget* parent)
    : Screen(parent),
      context_(context),
      microphone_(std::move(microphone)),
      settings_(loadTunerSettings(context.store())),
      listening_(this)
{
    PitchTracker& tracker = listening_.tracker();
    // change sets these same two fields again after every settings change.
    tracker.mode = trackerMode(settings_);
    tracker.a4 = settings_.a4;
    tracker.onFrame = [this](const PitchFrame& frame) { takeFrame(frame); };
    tracker.onStrike = [this](double hz) { takeStrike(hz); };

    restart_.setSingleShot(true);
    // chooseDevice stops listening and starts this single shot, so the new device opens 50 ms
    // later from the event loop.
    restart_.setInterval(std::chrono::milliseconds(50));
    connect(&restart_, &QTimer::timeout, this, &TunerScreen::startListening);
    // While a drone plays, pluckDue is called every 100 ms; toggleSound and stopSound start and
    // stop this timer.
    plucks_.setInterval(std::chrono::milliseconds(100));
    connect(&plucks_, &QTimer::timeout, this, [this] {
        if (player_ != nullptr)
            player_->pluckDue();
    });

    main_ = new ListeningCard(
        [this](const std::string& mode) {
            TunerSettings next = settings_;
            next.mode = mode;
            change(next);
        },
        [this] {
            // A pending restart counts as on, so a press during it stops instead of opening the
            // input.
            if (listening() || restart_.isActive())
                stopListening();
            else
                startListening();
        },
        [this](int index) { toggleString(index); }, this);
    tuning_ = new TuningCard([this](const TunerSettings& next) { change(next); },
                             [this](const std::string& device) { chooseDevice(device); }, this);
    // The Sa lives in the shared mix settings, not in TunerSettings, so it is read from and
    // written through the context.
    sa_ = new SaCard(context_.settings().mix.sa,
                     {.setSa =
                          [this](double sa) {
                              MixPatch patch;
                              patch.sa = sa;
                              context_.setMix(patch);
                          },
                      .takePlayedSa =
                          [this] {
                              // When nothing has been heard (no pitch, or no stroke in strike
                              // mode), the press does nothing.
                              if (const std::optional<double> sa = playedSa()) {
                                  MixPatch patch;
                                  patch.sa = *sa;
                                  context_.setMix(patch);
                              }
                          },
                      .setStyle =
                          [this](const std::string& style) {
                              TunerSettings next = settings_;
                              next.svaraStyle = style;
                              change(next);
                          },
                      .toggleSound = [this](const std::string& key) { toggleReference(key); },
                      .stopSound = [this] { stopSound(); }},
                     this);

    columns_ = new ScreenColumns(this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(columns_);
    columns_->main()->addWidget(main_);
    columns_->main()->addStretch(1);
    columns_->side()->addWidget(tuning_);
    columns_->side()->addWidget(sa_);
    columns_->side()->addStretch(1);
    columns_->setCards({main_, tuning_, sa_});

    // Any settings change, including a Sa set elsewhere, redraws the whole screen.
    connect(&context_, &AppContext::settingsChanged, this, &TunerScreen::refresh);
    saveTunerSettings(context_.store(), settings_);
    refresh();
}

TunerScreen::~TunerScreen()
{
    // The microphone is released and the reference sound fades as the screen goes.
    restart_.stop();
    listening_.stop();
    player_.reset();
}

void TunerScreen::takeFrame(const PitchFrame& frame)
{
    pitch_ = frame.hz;
    main_->level().setLevel(frame.level);
    // Only frames that carry chroma feed the chord history; other frames leave it as it is.
    if (frame.chroma)
        chords_.add(*frame.chroma);
    refreshReading();
}

void TunerScreen::takeStrike(double hz)
{
    // The newest stroke goes first and the list is cut to keptStrikes, so a ninth stroke drops the
    // oldest.
    strikes_.insert(strikes_.begin(), hz);
    if (strikes_.size() > keptStrikes)
        strikes_.resize(keptStrikes);
    refreshReading();
}

void TunerScreen::change(const TunerSettings& settings)
{
    // Only a mode switch clears the chord history; other setting changes keep it.
    if (settings.mode != settings_.mode)
        chords_.reset();
    settings_ = settings;
    PitchTracker& tracker = listening_.tracker();
    tracker.mode = trackerMode(settings_);
    tracker.a4 = settings_.a4;
    saveTunerSettings(context_.store(), settings_);
    refresh();
}

void TunerScreen::startListening()
{
    restart_.stop();
    error_.clear();
    // On failure the error shows on the card and inputs_ keeps its last list; on success the
    // device list is read again.
    if (const std::optional<std::string> failure = microphone_.open(listening_, settings_.device))
        error_ = "Could not open the microphone: " + QString::fromStdString(*failure);
    else
        inputs_ = microphone_.inputs();
    refresh();
}

void TunerScreen::stopListening()
{
    restart_.stop();
    listening_.stop();
    pitch_.reset();
    main_->level().setLevel(0);
    refresh();
}

void TunerScreen::chooseDevice(const std::string& device)
{
    TunerSettings next = settings_;
    next.device = device;
    // Read before change. If the screen was listening, the input is closed now and reopened on the
    // new device through restart_.
    const bool wasListening = listening();
    change(next);
    if (wasListening) {
        stopListening();
        restart_.start();
    }
}

std::optional<double> TunerScreen::playedSa() const
{
    // In strike mode the newest stroke is the candidate Sa; otherwise it is the latest pitch,
    // which stopListening clears.
    if (settings_.mode == tunerMode::strike)
        return strikes_.empty() ? std::nullopt : std::optional<double>(strikes_.front());
    return pitch_;
}

void TunerScreen::toggleSound(const std::string& key, const std::function<void(ReferenceTonePlayer&)>& start)
{
    // With no audio context, no player is made and nothing toggles.
    AudioContext* ctx = context_.engine().ensure();
    if (ctx == nullptr)
        return; // the shell tells why there is no sound
    // Straight into the output: reference sounds pass the master volume and compressor by.
    if (player_ == nullptr)
        player_ = std::make_unique<ReferenceTonePlayer>(*ctx, ctx->destination());
    // Pressing the sounding key stops it; any other key starts its own sound and becomes the
    // sounding key.
    if (sounding_ == key) {
        player_->stop();
        sounding_.clear();
    } else {
        start(*player_);
        sounding_ = key;
    }
    // The pluck timer follows whether the player drones after the toggle, so stopping a drone or
    // switching to a tone stops the plucks.
    if (player_->droning())
        plucks_.start();
    else
        plucks_.stop();
    refresh();
}

void TunerScreen::toggleReference(const std::string& key)
{
    const double sa = context_.settings().mix.sa;
    if (key == "sa") {
        toggleSound(key, [sa](ReferenceTonePlayer& player) { player.tone(sa); });
        return;
    }
    // "drone-5": the tanpura's first string 5 semitones below Sa.
    const double offset = -std::stod(key.substr(key.find('-') + 1));
    toggleSound(key, [sa, offset](ReferenceTonePlayer& player) { player.drone(sa, offset); });
}

void TunerScreen::toggleString(int index)
{
    // Targets are worked out at press time from the chosen tuning, the shared Sa and A4; an index
    // outside them is ignored.
    const std::vector<double> targets =
        targetFrequencies(chosenTuning(settings_), context_.settings().mix.sa, settings_.a4);
    if (index < 0 || index >= static_cast<int>(targets.size()))
        return;
    const double hz = targets[static_cast<std::size_t>(index)];
    toggleSound("t" + std::to_string(index), [hz](ReferenceTonePlayer& player) { player.tone(hz); });
}

void TunerScreen::stopSound()
{
    if (player_ != nullptr)
        player_->stop();
    plucks_.stop();
    sounding_.clear();
    refresh();
}

void TunerScreen::refresh()
{
    main_->show(settings_.mode, listening(), error_);
    tuning_->show(settings_, inputs_);
    sa_->show(context_.settings().mix.sa, settings_.svaraStyle, sounding_);
    refreshReading();
    columns_->orderTabsSoon();
}

void TunerScreen::refreshReading()
{
    const double sa = context_.settings().mix.sa;
    const bool on = listening();
    // Only the view for the current mode is redrawn; the others keep their last state.
    if (settings_.mode == tunerMode::chord)
        main_->chordView().show(chords_.chords(), chords_.activeClasses(), on);
    else if (settings_.mode == tunerMode::strike)
        main_->strikeView().show(settings_, sa, strikes_, on);
    else
        main_->noteView().show(settings_, sa, pitch_, on, sounding_);
    // The take-Sa button is enabled exactly when playedSa has a value, for notes and strokes
    // alike.
    sa_->setCanTakeSa(playedSa().has_value());
}
