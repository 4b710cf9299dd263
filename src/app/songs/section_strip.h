#pragma once
// The live view of a playing song map: one button per section (the one playing highlighted; a
// click jumps there), a status line with the section, bar and tempo heard now, and the playing
// section's beats lit as they sound in a compact grid that scrolls sideways when it does not
// fit. It follows the shell's `now` by itself and changes only what a new snapshot changes, so
// the Song maps and Setlists screens can keep it shown while a song plays. Interface thread
// only.

#include <QWidget>

#include <optional>
#include <vector>

#include "rhythm/song.h"

class AppContext;
class BeatGrid;
class ChoiceButton;
class FlowLayout;
class QLabel;
class QScrollArea;

class SectionStrip : public QWidget {
public:
    SectionStrip(AppContext& context, const Song& song, QWidget* parent = nullptr);

    // The song as edited, or another one: the section buttons are made anew only when their
    // texts change.
    void setSong(const Song& song);

private:
    void makeButtons();
    void showNow();
    void showSection(std::optional<int> index);

    AppContext& context_;
    Song song_;
    FlowLayout* buttonRow_;
    std::vector<ChoiceButton*> buttons_;
    std::optional<int> current_;
    QLabel* status_; // "Count-in…" or "Stopped"
    QWidget* live_;  // the section's name, bar, tempo and silent tag
    QLabel* name_;
    QLabel* bar_;
    QLabel* bpm_;
    QLabel* silent_;
    QScrollArea* gridView_;
    BeatGrid* grid_;
};

// What a section's button says under its name: "4 bars · 120→84", "∞ bars · 96".
QString sectionSummary(const Section& section);
