#include "app/shell/navigation.h"

#include "app/shell/screen_icons.h"
#include "app/shell/screens.h"
#include "app/shell/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace {

// A bottom-bar cell: the icon above the name, amber when current, grey otherwise.
class BarCell : public QPushButton {
public:
    BarCell(const ScreenEntry& entry, QWidget* parent) : QPushButton(QString::fromUtf8(entry.name), parent), id_(entry.id)
    {
        setFlat(true);
        setObjectName("barCell");
    }

    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool current = property("current").toBool();
        const QColor colour = current ? theme::accent : theme::mutedText;
        paintScreenIcon(painter, id_, QRectF(width() / 2.0 - 12, 10, 24, 24), colour);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setWeight(current ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(0, 38, width(), 18), Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 4));
        if (hasFocus()) {
            painter.setPen(QPen(theme::accent, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 4.5, -2.5, -4.5), 8, 8);
        }
    }

private:
    std::string id_;
};

} // namespace

ScreenTabs::ScreenTabs(bool bottomBar, std::function<void(const std::string&)> onChoose, QWidget* parent)
    : QWidget(parent), bottomBar_(bottomBar)
{
    setObjectName(bottomBar ? "bottomBar" : "tabs");
    setAccessibleName("Sections");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(bottomBar ? 0 : 4);
    for (const ScreenEntry& entry : screenEntries) {
        QPushButton* tab = bottomBar ? new BarCell(entry, this) : new QPushButton(QString::fromUtf8(entry.name), this);
        tab->setAccessibleName(QString::fromUtf8(entry.name));
        tab->setCheckable(true);
        tab->setCursor(Qt::PointingHandCursor);
        if (!bottomBar) {
            tab->setObjectName("tab");
            tab->setIconSize(QSize(16, 16));
        }
        connect(tab, &QPushButton::clicked, this, [this, tab, onChoose, id = std::string(entry.id)] {
            tab->setChecked(id == current_);
            onChoose(id);
        });
        layout->addWidget(tab, bottomBar ? 1 : 0);
        tabs_.push_back(tab);
    }
    setCurrent({});
}

void ScreenTabs::setCurrent(const std::string& id)
{
    current_ = id;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        QPushButton* tab = tabs_[i];
        const bool current = screenEntries[i].id == id;
        tab->setChecked(current);
        tab->setProperty("current", current);
        tab->setAccessibleDescription(current ? "current page" : "");
        if (!bottomBar_)
            tab->setIcon(screenIcon(screenEntries[i].id, current ? theme::accent : theme::secondaryText, 16));
        tab->style()->unpolish(tab);
        tab->style()->polish(tab);
        tab->update();
    }
}

QPushButton* ScreenTabs::tab(const std::string& id) const
{
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (screenEntries[i].id == id)
            return tabs_[i];
    return nullptr;
}

void ScreenTabs::paintEvent(QPaintEvent*)
{
    // Lets the style sheet draw this widget's background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
