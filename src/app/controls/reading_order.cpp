#include "app/controls/reading_order.h"

#include <QWidget>

#include <algorithm>

namespace {

struct Place {
    QWidget* widget;
    QRect box; // in the region's coordinates
};

// Disabled controls keep their place: Tab passes them by while they are disabled, and finds
// them where they stand once they are enabled.
bool takesTab(const QWidget* widget, const QWidget* region)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(region) && widget->focusProxy() == nullptr;
}

// Top to bottom; a control whose middle lies within the first control of a row shares its row.
std::vector<QWidget*> asRead(std::vector<Place> places)
{
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.box.top() < b.box.top(); });
    std::vector<QWidget*> order;
    for (std::size_t start = 0; start < places.size();) {
        const QRect first = places[start].box;
        std::size_t end = start + 1;
        while (end < places.size() && places[end].box.center().y() <= first.bottom())
            ++end;
        std::stable_sort(places.begin() + static_cast<long>(start), places.begin() + static_cast<long>(end),
                         [](const Place& a, const Place& b) { return a.box.left() < b.box.left(); });
        for (std::size_t i = start; i < end; ++i)
            order.push_back(places[i].widget);
        start = end;
    }
    return order;
}

// The outermost card a control stands in below the region, or the control itself when it stands
// in none: cards side by side are read one after the other, not line by line across both.
QWidget* blockOf(QWidget* widget, const QWidget* region)
{
    QWidget* block = widget;
    for (QWidget* up = widget->parentWidget(); up != nullptr && up != region; up = up->parentWidget())
        if (up->objectName() == QLatin1String("card"))
            block = up;
    return block;
}

QRect boxIn(const QWidget* widget, const QWidget* region)
{
    return {widget->mapTo(region, QPoint(0, 0)), widget->size()};
}

} // namespace

void setTabOrderAsRead(const std::vector<QWidget*>& regions)
{
    std::vector<QWidget*> order;
    for (QWidget* region : regions) {
        std::vector<Place> blocks;
        std::vector<std::vector<Place>> members; // the controls of each block
        auto indexOf = [&blocks](const QWidget* block) {
            return static_cast<std::size_t>(
                std::find_if(blocks.begin(), blocks.end(), [block](const Place& p) { return p.widget == block; }) -
                blocks.begin());
        };
        for (QWidget* widget : region->findChildren<QWidget*>()) {
            if (!takesTab(widget, region))
                continue;
            QWidget* block = blockOf(widget, region);
            const std::size_t at = indexOf(block);
            if (at == blocks.size()) {
                blocks.push_back({block, boxIn(block, region)});
                members.emplace_back();
            }
            members[at].push_back({widget, boxIn(widget, region)});
        }
        for (QWidget* block : asRead(blocks)) {
            const std::vector<QWidget*> read = asRead(std::move(members[indexOf(block)]));
            order.insert(order.end(), read.begin(), read.end());
        }
    }
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
