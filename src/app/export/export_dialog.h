#pragma once
// The dialog "Export audio…" opens first: the file format, the sample rate and, where the
// source needs it, how many bars or cycles, how long a song that plays on runs, and the gap
// between the songs of a setlist. Interface thread only.

#include "app/controls/stepper.h"
#include "app/export/export_source.h"

#include <QDialog>

#include <functional>

class SegmentedChoice;
class ToggleSwitch;

class ExportDialog : public QDialog {
public:
    ExportDialog(const ExportSource& source, QWidget* parent = nullptr);

    const ExportChoices& choices() const { return choices_; }

private:
    void addStepper(const QString& label, const QString& hint, Stepper::Range range, double value, bool whole,
                    std::function<void(double)> onChange);

    ExportChoices choices_;
    SegmentedChoice* format_;
    SegmentedChoice* rate_;
    ToggleSwitch* tempoMap_;
};
