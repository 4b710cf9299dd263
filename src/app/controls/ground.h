#pragma once
// What lies under a part of a card, the window's backdrop and the card's look, with the part's
// own background drawn over it, as one opaque picture. A part that changes many times a second
// (the syllable being heard) copies it as its ground and is opaque, so nothing under it is
// painted again at every change. Interface thread only.

#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <functional>

class QPainter;
class QWidget;

class Ground {
public:
    // The ground under `widget`, at its size, with `drawOver` painted on it; the widget is made
    // opaque when the ground covers every pixel. Drawn again only when the widget has moved in
    // its window, or it, its card or the window has changed size. Outside a card over the
    // window's backdrop (a test, a dialog) it holds `drawOver` alone, on clear.
    const QPixmap& under(QWidget* widget, const std::function<void(QPainter&)>& drawOver);
    // Whether the last picture covers every pixel.
    bool opaque() const { return opaque_; }
    // Forgets the picture: what is drawn over it has changed.
    void clear() { picture_ = {}; }

private:
    struct Place {
        QPoint inWindow;
        QSize size;
        QSize window;
        QSize card;
        qreal ratio = 0;
        bool operator==(const Place&) const = default;
    };

    QPixmap picture_;
    Place place_;
    bool opaque_ = false;
};
