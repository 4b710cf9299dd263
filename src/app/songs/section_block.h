#pragma once
// One section in the song editor: its number, name, rhythm and the buttons to play or jump
// from it, move, duplicate and delete it on the first lines; its tempo, bars (with "loops"
// while open-ended) and tempo ramp under them. Every edit reports the whole changed section.
// A block shows whichever section the editor gives it, and sets only what changed, so typing
// in a field never rebuilds the block. Interface thread only.

#include <QWidget>

#include <functional>

#include "rhythm/song.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class RhythmPicker;
class Stepper;
class ToggleSwitch;

// What the buttons of a block ask of the editor, by the section's position.
struct SectionActions {
    std::function<void(int index, const Section&)> change;
    std::function<void(int index)> playFrom; // "▶ from", or "▶ here" while the song plays
    std::function<void(int index, int step)> move;
    std::function<void(int index)> duplicate;
    std::function<void(int index)> remove;
};

class SectionBlock : public QWidget {
public:
    SectionBlock(const SectionActions& actions, QWidget* parent = nullptr);

    // The section at `index` of a song of `count` sections; `playing` while the song plays.
    void show(const Section& section, int index, int count, bool playing);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void report(const Section& section);

    const SectionActions& actions_;
    Section section_;
    int index_ = -1;
    QBoxLayout* top_;
    QLabel* number_;
    QLineEdit* name_;
    RhythmPicker* rhythm_;
    QPushButton* play_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* copy_;
    QPushButton* remove_;
    Stepper* bpm_;
    Stepper* bars_;
    QLabel* loops_;
    ToggleSwitch* ramp_;
    QWidget* rampEnd_;
    Stepper* bpmEnd_;
    bool playing_ = false;
};
