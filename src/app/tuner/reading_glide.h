#pragma once
// A reading's glide to each new value: linear over a set time, shown about 30 times a second
// (every other display frame) and always ending on the new value. Readings come every 40 ms
// and keep a glide running while anything sounds; every step shown is a repaint, so half the
// steps halve the drawing. When the desktop asks for stillness the value is shown at once.
// Interface thread only.

#include <QElapsedTimer>
#include <QVariantAnimation>

#include <functional>

class ReadingGlide : public QObject {
public:
    // `show` draws a value; it is called with every step shown.
    ReadingGlide(int milliseconds, std::function<void(double)> show, QObject* parent = nullptr);

    // Glides from `from` (the value drawn now) to `to`.
    void run(double from, double to);

private:
    void showStep(double value);

    QVariantAnimation animation_;
    QElapsedTimer sinceShown_;
    std::function<void(double)> show_;
};
