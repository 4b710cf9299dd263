#pragma once
// One subdivision's dot in the beat grid; the first stands for the beat itself and is never a
// button. Interface thread only.

#include <QAbstractButton>
#include <QPixmap>

class SubDot : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    // Whether the look changed.
    bool showLevel(int beatNumber, int subNumber, int level, bool lit);
    QRectF dot() const;
    bool glows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int beatNumber_ = 0;
    int subNumber_ = 0;
    int level_ = -1;
    bool lit_ = false;

    // What the dot's picture shows, and the picture.
    struct Look {
        bool silent = false;
        QRgb colour = 0;
        QSize size;
        qreal ratio = 0;
        bool operator==(const Look&) const = default;
    };
    Look look_;
    QPixmap picture_;
};
