#pragma once
// The round start/stop button. Not playing: an amber disc with a play triangle, named "Start".
// Playing: a light disc with a rounded square, named "Stop". The big one (80 px, on the
// Metronome screen) and the normal one (48 px) differ in size only. Interface thread only.

#include <QAbstractButton>

#include <functional>

class PlayButton : public QAbstractButton {
public:
    enum class Size { Normal, Big };

    PlayButton(std::function<void()> onClick, Size size = Size::Normal, QWidget* parent = nullptr);

    void setPlaying(bool playing);
    bool playing() const { return playing_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool playing_ = false;
    int diameter_;
};
