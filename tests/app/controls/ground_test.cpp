#include "app/controls/backdrop.h"
#include "app/controls/card.h"
#include "app/controls/ground.h"
#include "app/controls/theme.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A part of a card that paints its ground, as a part that changes many times a second does.
class GroundedPart : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap& ground = ground_.under(this, [](QPainter&) {});
        QPainter(this).drawPixmap(0, 0, ground);
    }

private:
    Ground ground_;
};

// A window owning the backdrop, with a card over it and, at the card's corner (where its rounded
// border and the gradient under it show), a part that either paints its ground or nothing.
struct Window {
    QWidget window;
    Card* card;
    explicit Window(bool grounded)
    {
        window.setStyleSheet(theme::styleSheet());
        window.resize(480, 360);
        backdrop::own(&window);
        card = new Card({}, &window);
        card->setGeometry(40, 30, 320, 240);
        QWidget* part = grounded ? new GroundedPart(card) : new QWidget(card);
        part->setGeometry(0, 0, 140, 90);
    }
    QImage cardArea() { return window.grab(card->geometry()).toImage(); }
};

} // namespace

TEST(Ground, APartOnItsGroundLooksAsTheCardUnderItAndFollowsTheCardWhenItMoves)
{
    Window plain(false), grounded(true);
    ASSERT_EQ(grounded.cardArea(), plain.cardArea());
    // Scrolled: the card stands elsewhere over the gradient, and the ground is drawn again there.
    for (Window* w : {&plain, &grounded})
        w->card->move(90, 80);
    EXPECT_EQ(grounded.cardArea(), plain.cardArea());
}
