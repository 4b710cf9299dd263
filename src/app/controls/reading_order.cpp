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

} // namespace

void setTabOrderAsRead(const std::vector<QWidget*>& regions)
{
    std::vector<QWidget*> order;
    for (QWidget* region : regions) {
        std::vector<Place> places;
        for (QWidget* widget : region->findChildren<QWidget*>())
            if (takesTab(widget, region))
                places.push_back({widget, QRect(widget->mapTo(region, QPoint(0, 0)), widget->size())});
        const std::vector<QWidget*> read = asRead(std::move(places));
        order.insert(order.end(), read.begin(), read.end());
    }
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
