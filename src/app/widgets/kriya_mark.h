#pragma once
// The hand gesture drawn under a tala beat in the beat grid: 👏 for a clap, 👋 for a wave,
// or the finger count's digit in a small monospaced tag. Carries the gesture's tooltip and
// accessible name. Interface thread only.

#include <QWidget>

class QPainter;
#include <string>

#include "tala/kriya.h"

class KriyaMark : public QWidget {
public:
    // A value that is not a kriyā draws nothing.
    explicit KriyaMark(const std::string& kriya, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawMark(QPainter& painter) const;

    KriyaMarkText mark_;
};
