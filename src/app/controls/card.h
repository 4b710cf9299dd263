#pragma once
// A card: a rounded, faintly filled panel that groups a screen's controls, with an optional
// title. Every card of a screen is one, or a kind of one. Interface thread only.

#include <QPixmap>
#include <QWidget>

class QVBoxLayout;

class Card : public QWidget {
public:
    explicit Card(const QString& title = {}, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return body_; }
    // 24 px of padding on wide windows, 16 px on narrow ones.
    virtual void setNarrow(bool narrow);
    // The card's own look at its size, drawn once: its fill, border and rounded corners.
    QPixmap look() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* body_;
};
