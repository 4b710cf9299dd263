#pragma once
// Any tempo as a musician edits it: the figures in large digits with lines of the owner's under
// them, step buttons at both sides (the coarse step above the fine one), and a slider below.
// A double click on the figures lets the tempo be typed: Return applies it, Escape keeps the
// old one. Every change passes the tempo clamp and is reported only when it changes the tempo;
// the control keeps no tempo of its own: the owner shows it through setBpm.
// Interface thread only.

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

class TempoControl : public QWidget {
public:
    struct Shape {
        std::vector<double> steps; // the fine step first, then an optional coarse one
        int sliderMin = 10;
        int sliderMax = 600;
    };

    TempoControl(Shape shape, std::function<void(double)> onChange, QWidget* parent = nullptr);

    void setBpm(double bpm);
    double bpm() const { return bpm_; }
    // The slider may reach less far than the tempo: it then rests at its end.
    void setSliderRange(int min, int max);
    // Where the owner puts its lines under the figures.
    QVBoxLayout* captions() const { return captions_; }
    QWidget* slider() const;
    void setNarrow(bool narrow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* stepButton(double step, bool coarse);
    void change(double bpm);
    void startTyping();
    void stopTyping(bool apply);

    std::function<void(double)> onChange_;
    double bpm_ = 0;
    QLabel* figures_;
    QLineEdit* typing_;
    QVBoxLayout* captions_;
    QSlider* slider_;
};
