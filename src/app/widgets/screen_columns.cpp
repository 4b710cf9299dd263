/*
 * Places a main column and a side column in one box layout, with the side column first or last as
 * the SideColumn says. applyWidth runs on setCards and on every resize: it picks a shape from the
 * window's width, puts the columns side by side with the side column at a fixed width or stacks
 * them with a free width, and tells the cards whether to be narrow. orderTabsSoon postpones tab
 * ordering to the event loop and merges repeated calls into one.
 */
#include "app/widgets/screen_columns.h"

#include "app/controls/card.h"
#include "app/controls/reading_order.h"
#include "app/controls/theme.h"

#include <QBoxLayout>
#include <QTimer>

namespace {

constexpr int spacing = 16;

QVBoxLayout* column(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

ScreenColumns::ScreenColumns(QWidget* parent, SideColumn side) : QWidget(parent), sideShape_(side)
{
    main_ = new QWidget(this);
    mainLayout_ = column(main_);
    side_ = new QWidget(this);
    sideLayout_ = column(side_);
    columns_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(spacing);
    if (sideShape_.first)
        columns_->addWidget(side_, 0);
    columns_->addWidget(main_, 1);
    if (!sideShape_.first)
        columns_->addWidget(side_, 0);
}

void ScreenColumns::setCards(std::vector<Card*> cards)
{
    cards_ = std::move(cards);
    // Setting shape_ to -1 makes applyWidth act even when the width shape is unchanged, so the new
    // cards get the narrow setting.
    shape_ = -1;
    applyWidth();
}

void ScreenColumns::orderTabsSoon()
{
    if (tabOrderDue_)
        return;
    tabOrderDue_ = true;
    // A zero-delay shot runs after the pending layout work; the flag is cleared first so that a
    // later call can schedule the ordering again.
    QTimer::singleShot(0, this, [this] {
        tabOrderDue_ = false;
        setTabOrderAsRead(sideShape_.first ? std::vector<QWidget*>{side_, main_} : std::vector<QWidget*>{main_, side_});
    });
}

void ScreenColumns::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
    orderTabsSoon();
}

void ScreenColumns::applyWidth()
{
    // The window's width decides the shape, not this widget's own width.
    const int windowWidth = window()->width();
    const bool twoColumns = windowWidth >= theme::twoColumnWidth;
    const bool narrow = windowWidth < theme::wideWidth;
    // For example, two columns on a window that is not narrow give shape 2; a narrow window with
    // one column gives 1.
    const int shape = (twoColumns ? 2 : 0) + (narrow ? 1 : 0);
    if (shape == shape_)
        return;
    shape_ = shape;
    columns_->setDirection(twoColumns ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (twoColumns) {
        side_->setFixedWidth(sideShape_.width);
    } else {
        side_->setMinimumWidth(0);
        // Resetting both limits undoes the fixed width that the side-by-side shape sets.
        side_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    for (Card* card : cards_)
        card->setNarrow(narrow);
}
