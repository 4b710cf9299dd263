#pragma once
// The beat flash: a window-wide amber layer that ignores the pointer, shown on the first beat
// of every bar while the flash is on. Each new first beat restarts its fade from 0.55 to 0 over
// 0.18 s; with reduced motion it stays unfaded while the first beat lasts. Interface thread only.
//
// While it fades, the layer paints a picture of the window taken as the first beat lit up,
// with the amber over it: each frame of the fade then costs one picture and one fill, and the
// window's content is not drawn again for it. The picture is taken again whenever the shell
// reports a new moment of the same first beat, so what plays under the flash stays current.

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class FlashOverlay : public QWidget {
public:
    explicit FlashOverlay(QWidget* parent);

    // The first beat scheduled at `beatTime` is being heard; a new time starts a new flash. The
    // layer shows once the window has taken in everything else of this moment.
    void flash(double beatTime, bool reducedMotion);
    // No first beat is being heard: the layer goes away.
    void clear();

    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void start(double beatTime, bool reducedMotion);
    void takePicture();
    void takePictureSoon();
    void setOpacity(double opacity);
    void finish();

    QVariantAnimation fade_;
    std::optional<double> beatTime_;
    double opacity_ = 0;
    QPixmap under_;
    bool takingPicture_ = false;
    bool pictureDue_ = false;
};
