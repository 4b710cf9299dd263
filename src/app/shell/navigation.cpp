/*
 * Builds the screen switcher in two forms from one list of screen entries: a header row of tabs
 * with small icons, or a bottom bar of equal cells that paint their own icon and name. The
 * constructor makes one button per entry in list order, so tabs_[i] always belongs to
 * screenEntries[i], and setCurrent walks both lists side by side. Choosing a button only reports
 * its id through the callback; the current mark moves only when setCurrent is called.
 */
#include "app/shell/navigation.h"

#include "app/controls/choice_button.h"
#include "app/controls/theme.h"
#include "app/shell/screen_icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// A bottom-bar cell: the icon above the name, amber when current, grey otherwise.
class BarCell : public ChoiceButton {
public:
    BarCell(const ScreenEntry& entry, std::function<void()> onChoose, QWidget* parent)
        : ChoiceButton(QString::fromUtf8(entry.name), std::move(onChoose), parent), id_(entry.id)
    {
        setFlat(true);
        setObjectName("barCell");
    }

    QSize sizeHint() const override { return {64, 64}; }

protected:
    // Paints everything itself from selected() and the focus state, so a change of either needs an
    // update() to show.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool current = selected();
        const QColor colour = current ? theme::accent : theme::mutedText;
        // The 24-pixel icon box is centred across the cell: at the 64-pixel hint it spans x 20 to
        // 44, from y 10 down to y 34.
        paintScreenIcon(painter, id_, QRectF(width() / 2.0 - 12, 10, 24, 24), colour);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setWeight(current ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(colour);
        // The name sits in an 18-pixel band from y 38 and is cut with an ellipsis to leave 2
        // pixels each side.
        painter.drawText(QRectF(0, 38, width(), 18), Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 4));
        if (hasFocus()) {
            painter.setPen(QPen(theme::accent, 1));
            painter.setBrush(Qt::NoBrush);
            // The half-pixel insets put the 1-pixel pen on pixel centres, so the ring stays sharp
            // with antialiasing on.
            painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 4.5, -2.5, -4.5), 8, 8);
        }
    }

private:
    ScreenId id_;
};

} // namespace

ScreenTabs::ScreenTabs(bool bottomBar, std::function<void(ScreenId)> onChoose, QWidget* parent)
    : QWidget(parent), bottomBar_(bottomBar)
{
    setObjectName(bottomBar ? "bottomBar" : "tabs");
    setAccessibleName("Sections");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(bottomBar ? 0 : 4);
    for (const ScreenEntry& entry : screenEntries) {
        // Copies the callback and this entry's id into the lambda, so each button still reports
        // its own screen after the loop ends.
        auto choose = [onChoose, id = entry.id] { onChoose(id); };
        ChoiceButton* tab = bottomBar ? new BarCell(entry, choose, this)
                                      : new ChoiceButton(QString::fromUtf8(entry.name), choose, this);
        tab->setAccessibleName(QString::fromUtf8(entry.name));
        if (!bottomBar) {
            tab->setObjectName("tab");
            tab->setIconSize(QSize(16, 16));
        }
        // Stretch 1 shares the bar's width equally among its cells; header tabs keep their natural
        // width.
        layout->addWidget(tab, bottomBar ? 1 : 0);
        tabs_.push_back(tab);
    }
    // Starts with no tab marked: an empty id matches no entry.
    setCurrent({});
}

void ScreenTabs::setCurrent(std::optional<ScreenId> id)
{
    for (size_t i = 0; i < tabs_.size(); ++i) {
        ChoiceButton* tab = tabs_[i];
        // An empty optional never compares equal to an id, so setCurrent({}) unmarks every tab.
        const bool current = screenEntries[i].id == id;
        tab->setSelected(current);
        tab->setAccessibleDescription(current ? "current page" : "");
        // Header tabs show a pixmap coloured when it was made, so a new one is made in the new
        // colour; bar cells pick their colour while painting.
        if (!bottomBar_)
            tab->setIcon(screenIcon(screenEntries[i].id, current ? theme::accent : theme::secondaryText, 16));
        tab->update();
    }
}

ChoiceButton* ScreenTabs::tab(ScreenId id) const
{
    // Holds only while each id's numeric value equals its entry's position in screenEntries, as
    // the constructor fills tabs_ in that order.
    return tabs_[static_cast<std::size_t>(id)];
}

void ScreenTabs::paintEvent(QPaintEvent*)
{
    // Lets the style sheet draw this widget's background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
