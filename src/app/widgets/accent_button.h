#pragma once
// The box of a beat holding its accent bar, which stands on the box's floor. Lit, it is filled with amber; silent, it is only
// outlined. Interface thread only.

#include <QAbstractButton>

class AccentButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    // Whether the look changed; the grid repaints what changed, glow included, in one go.
    bool showAccent(int beatNumber, int accent, bool lit);
    // The bar of the accent level, in this button's coordinates.
    QRectF bar() const;
    bool glows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawBox(QPainter& painter) const;

    int number_ = 0;
    int accent_ = -1;
    bool lit_ = false;
};
