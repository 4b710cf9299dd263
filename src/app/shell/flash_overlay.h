#pragma once
// The beat flash: a window-wide amber layer that ignores the pointer, shown on the first beat
// of every bar while the flash is on. Each new first beat restarts its fade from 0.55 to 0 over
// 0.18 s; with reduced motion it stays unfaded while the first beat lasts. Interface thread only.

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class FlashOverlay : public QWidget {
public:
    explicit FlashOverlay(QWidget* parent);

    // The first beat scheduled at `beatTime` is being heard; a new time starts a new flash.
    void flash(double beatTime, bool reducedMotion);
    // No first beat is being heard: the layer goes away.
    void clear();

    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setOpacity(double opacity);

    QVariantAnimation fade_;
    std::optional<double> beatTime_;
    double opacity_ = 0;
};
