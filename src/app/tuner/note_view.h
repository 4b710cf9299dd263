#pragma once
// The note mode's view: the gauge, the nearest note with its octave, the cents from the
// nearest string (or note), the frequency, the svara against Sa, and one button per string of
// the chosen tuning that plays its pitch. Interface thread only.

#include "tuner/tuner_settings.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CentsGauge;
class QLabel;
class QPushButton;
class ReadingLines;

class NoteView : public QWidget {
public:
    // `onString` gets the index of a string button pressed.
    NoteView(std::function<void(int)> onString, QWidget* parent = nullptr);

    // `sounding` is the key of the reference sound that plays ("t2" for the third string).
    void show(const TunerSettings& settings, double sa, std::optional<double> pitch, bool listening,
              const std::string& sounding);
    void setNarrow(bool narrow);

private:
    void makeStrings(const std::vector<QString>& labels, const std::vector<double>& targets);

    std::function<void(int)> onString_;
    CentsGauge* gauge_;
    ReadingLines* lines_;
    QLabel* name_;
    QLabel* octave_;
    QLabel* cents_;
    QLabel* toString_;
    QLabel* frequency_;
    QLabel* svara_;
    QWidget* strings_;
    // What the string buttons were made for, so that a reading works them out only when it
    // changes.
    struct StringsFor {
        const Tuning* tuning;
        double sa;
        double a4;
        bool operator==(const StringsFor&) const = default;
    };
    std::optional<StringsFor> stringsFor_;
    std::vector<QPushButton*> stringButtons_;
    std::vector<QString> stringLabels_;
    std::vector<double> targets_;
    // What the colours of the cents line and the string buttons show, so that a reading
    // restyles them only when it changes.
    struct Look {
        int nearest; // -1: none
        bool inTune;
        std::string sounding;
        bool operator==(const Look&) const = default;
    };
    std::optional<Look> look_; // none: new buttons, not styled yet
    bool narrow_ = false;
};

// A string button's label: the note's name for an absolute tuning, the svara's letter for a
// tuning to Sa. Empty for Chromatic.
std::vector<QString> stringLabels(const Tuning& tuning);
