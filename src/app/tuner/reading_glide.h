#pragma once
// A reading's glide to each new value: linear over a set time and always ending exactly on the
// new value. While listening a reading comes every 40 ms and steps the glide, so that each step
// is drawn in the same repaint as the rest of the reading and the glide wakes nothing of its
// own; it steps itself only when no reading comes for a little longer than that, and once more
// to land on time. When the desktop asks for stillness the value is shown at once. Interface
// thread only.

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class ReadingGlide : public QObject {
public:
    // `show` draws a value; it is called with every step that changes the value drawn, which
    // starts at 0.
    ReadingGlide(int milliseconds, std::function<void(double)> show, QObject* parent = nullptr);

    // Called with every reading: shows the value due now and, when `to` is a new value, glides
    // on from there to it.
    void moveTo(double to);

private:
    // Shows the value due now and waits for the next step.
    void step();
    void show(double value);

    int milliseconds_;
    double from_ = 0;
    double to_ = 0;
    double shown_ = 0;
    QElapsedTimer since_; // since the glide to `to_` began
    QTimer next_;         // the next step, unless a reading comes first
    std::function<void(double)> show_;
};
