#pragma once
// The Tuner screen's main card: the mode and the listening button, the error when the input
// could not be opened, the level bar, and the view of the mode. Interface thread only.

#include "app/controls/card.h"

#include <functional>
#include <string>

class ChordView;
class LevelBar;
class NoteView;
class QBoxLayout;
class QLabel;
class QPushButton;
class SegmentedChoice;
class StrikeView;

class ListeningCard : public Card {
public:
    ListeningCard(std::function<void(const std::string&)> onMode, std::function<void()> toggleListening,
                  std::function<void(int)> onString, QWidget* parent = nullptr);

    // Shows the mode's view and the state of listening; an empty error hides the error.
    void show(const std::string& mode, bool listening, const QString& error);
    void setNarrow(bool narrow) override;

    LevelBar& level() const { return *level_; }
    NoteView& noteView() const { return *note_; }
    ChordView& chordView() const { return *chord_; }
    StrikeView& strikeView() const { return *strike_; }

private:
    QBoxLayout* row_;
    SegmentedChoice* mode_;
    QPushButton* listen_;
    QLabel* error_;
    LevelBar* level_;
    NoteView* note_;
    ChordView* chord_;
    StrikeView* strike_;
};
