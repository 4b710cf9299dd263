#pragma once
// The chord mode's view: the best chord's name with its type and notes, the next best as small
// chips, the twelve notes with those that sound filled in, and a word on how to play for it.
// Interface thread only.

#include "tuner/chords.h"

#include <QWidget>

#include <vector>

class QLabel;
class ReadingLines;

class ChordView : public QWidget {
public:
    explicit ChordView(QWidget* parent = nullptr);

    void show(const std::vector<ChordCandidate>& chords, const std::vector<int>& activeClasses, bool listening);
    void setNarrow(bool narrow);

private:
    ReadingLines* lines_;
    QLabel* name_;
    QLabel* type_;
    QWidget* others_;
    std::vector<QLabel*> otherChips_;
    std::vector<QLabel*> classChips_;
    std::vector<int> litClasses_; // the notes filled in, so that a reading restyles them only when they change
};
