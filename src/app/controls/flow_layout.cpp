/*
 * Places visible items in rows inside the layout's rect, wrapping before an item that would
 * overflow the current row, and aligns each row left, centred or right. One pass, arrange, serves
 * both heightForWidth, which only measures, and setGeometry, which also moves the items; sizeHint
 * asks for everything on one row. Hidden items take no room. The layout owns its items and deletes
 * them when destroyed.
 */
#include "app/controls/flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int spacing, Qt::Alignment rowAlignment)
    : QLayout(parent), spacing_(spacing), rowAlignment_(rowAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}
int FlowLayout::count() const
{
    return static_cast<int>(items_.size());
}
QLayoutItem* FlowLayout::itemAt(int index) const
{
    // QList::value gives null for an index out of range, as QLayout expects of itemAt.
    return items_.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    return items_.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}
bool FlowLayout::hasHeightForWidth() const
{
    return true;
}
int FlowLayout::heightForWidth(int width) const
{
    // Measures only: the same pass at zero height, with no item moved.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // Wide enough for the widest visible item and tall enough for the tallest, each at its
    // minimum.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One row holding everything: what the layout asks for when there is room.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? spacing_ : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// An item takes the room it asks for. One wider than a whole row that can fold (a group of beats
// with a flow of its own) takes the row and is as tall as it folds at that width; it is never
// made narrower than its least.
QSize FlowLayout::placedSize(const QLayoutItem* item, int rowWidth)
{
    const QSize size = item->sizeHint();
    // Example: an item asking for 400 in a 300-wide row, with a least width of 250, gets 300 and
    // its height at 300; with a least width of 350 it gets 350, wider than the row.
    if (size.width() <= rowWidth || !item->hasHeightForWidth())
        return size;
    const int width = std::max(rowWidth, item->minimumSize().width());
    return {width, item->heightForWidth(width)};
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    std::vector<QLayoutItem*> row;
    int rowWidth = 0;
    int rowHeight = 0;

    auto placeRow = [&] {
        if (row.empty())
            return;
        if (apply) {
            int x = area.x();
            // Example: a 300-wide area holding a 200-wide row starts it 50 in when centred and 100
            // in when right-aligned; an overfull row starts at the left edge.
            if (rowAlignment_ & Qt::AlignHCenter)
                x += std::max(0, (area.width() - rowWidth) / 2);
            else if (rowAlignment_ & Qt::AlignRight)
                x += std::max(0, area.width() - rowWidth);
            for (QLayoutItem* item : row) {
                const QSize size = placedSize(item, area.width());
                // Items stand on the row's bottom line.
                item->setGeometry(QRect(QPoint(x, y + rowHeight - size.height()), size));
                x += size.width() + spacing_;
            }
        }
        y += rowHeight + spacing_;
        row.clear();
        rowWidth = 0;
        rowHeight = 0;
    };

    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize size = placedSize(item, area.width());
        const int widthWith = rowWidth + (row.empty() ? 0 : spacing_) + size.width();
        // A row always takes its first item, so an item wider than the area stands alone on a row
        // instead of being dropped.
        if (!row.empty() && widthWith > area.width())
            placeRow();
        rowWidth += (row.empty() ? 0 : spacing_) + size.width();
        rowHeight = std::max(rowHeight, size.height());
        row.push_back(item);
    }
    placeRow();
    const QMargins m = contentsMargins();
    // y ends one spacing past the last row. Example: rows 20 and 30 tall with spacing 8 bring y to
    // 66, so 58 is used; with no rows the result is 0 plus the margins.
    const int used = y - area.y() - (y > area.y() ? spacing_ : 0);
    return used + m.top() + m.bottom();
}
