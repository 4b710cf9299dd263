#pragma once
// The Tuner screen: listens to an input and shows, by mode, the nearest note and string with
// the svara against Sa, the chord that sounds, or the pitch of each drum stroke; at the side
// the instrument, concert A and input, the shared Sa, and reference tones and tanpura drones.
// Its settings are read from the store when it opens and written back on every change.
// Leaving the screen releases the input and stops the reference sound. Interface thread only.

#include "app/context/screen.h"
#include "app/tuner/microphone_access.h"
#include "app/tuner/pitch_listening.h"
#include "audio/voices/reference_tone_player.h"
#include "tuner/chord_profile.h"
#include "tuner/tuner_settings.h"

#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppContext;
class ListeningCard;
class SaCard;
class ScreenColumns;
class TuningCard;

class TunerScreen : public Screen {
public:
    explicit TunerScreen(AppContext& context, MicrophoneAccess microphone = tunerMicrophone(),
                         QWidget* parent = nullptr);
    ~TunerScreen() override;

    const TunerSettings& settings() const { return settings_; }
    bool listening() const { return listening_.running(); }
    // The key of the reference sound that plays; empty when none does.
    const std::string& sounding() const { return sounding_; }
    const std::vector<ChordCandidate>& chords() const { return chords_.chords(); }
    const std::vector<double>& strikes() const { return strikes_; }

    // What the tracker hands over on every tick, and each drum stroke it hears.
    void takeFrame(const PitchFrame& frame);
    void takeStrike(double hz);

private:
    void change(const TunerSettings& settings);
    void startListening();
    void stopListening();
    void chooseDevice(const std::string& device);
    // The pitch "Set Sa to the pitch I'm playing" takes: the latest strike in strike mode,
    // else the pitch heard.
    std::optional<double> playedSa() const;
    void toggleSound(const std::string& key, const std::function<void(ReferenceTonePlayer&)>& start);
    void toggleReference(const std::string& key);
    void toggleString(int index);
    void stopSound();
    void refresh();
    // Only the reading: what changes with every frame.
    void refreshReading();

    AppContext& context_;
    MicrophoneAccess microphone_;
    TunerSettings settings_;
    PitchListening listening_;
    QString error_;
    std::optional<double> pitch_;
    ChordProfile chords_;
    std::vector<double> strikes_;
    std::vector<AudioInput> inputs_;
    std::string sounding_;
    QTimer restart_; // listening again on a newly chosen input
    std::unique_ptr<ReferenceTonePlayer> player_;
    QTimer plucks_; // the drone's plucks, every 100 ms

    ListeningCard* main_;
    TuningCard* tuning_;
    SaCard* sa_;
    ScreenColumns* columns_;
};
