#pragma once
// A section's rhythm: the drop-down of time signature, tāls and tāḷams and, for a time
// signature, the signature field (read when it is left), the grouping field for odd meters of
// eighths and finer, and the subdivision patterns. Each choice reports a new rhythm and changes
// nothing here: the owner hands it back through setRhythm. Interface thread only.

#include <QWidget>

#include <functional>

#include "rhythm/rhythm.h"

class QComboBox;
class QLineEdit;

class RhythmPicker : public QWidget {
public:
    using RhythmChanged = std::function<void(const Rhythm&)>;

    RhythmPicker(const Rhythm& rhythm, RhythmChanged onChange, QWidget* parent = nullptr);

    void setRhythm(const Rhythm& rhythm);
    // Leaves the grouping text and the subdivision shown for another section's rhythm.
    void forget();

private:
    void chooseRhythm(int index);
    void readSignature();
    void readGrouping();
    void chooseSubdivision(int index);
    void report(const Rhythm& rhythm);

    Rhythm rhythm_;
    RhythmChanged onChange_;
    QComboBox* choice_;
    QLineEdit* signature_;
    QLineEdit* grouping_;
    QComboBox* subdivision_;
};
