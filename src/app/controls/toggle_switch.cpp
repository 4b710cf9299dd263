/*
 * Draws a pill switch and its label as one checkable button, inside a ToggleSwitch that holds on_,
 * the state last set by the owner. Clicks and other check changes go to report, which calls
 * onChange_ and then puts the button back to on_. Because nextCheckState does nothing, a click
 * never changes the shown state by itself. Only setOn, called by the owner, changes what the
 * switch shows.
 */
#include "app/controls/toggle_switch.h"

#include "app/controls/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// The pill and its label drawn as one button, so a click on either reports.
class SwitchButton : public QAbstractButton {
public:
    SwitchButton(const QString& label, QWidget* parent) : QAbstractButton(parent)
    {
        setText(label);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

    QSize sizeHint() const override
    {
        // Worked example: a label 80 px wide gives 36 + 12 + 80 + 2 = 130 px. The height is at
        // least pillHeight + 4 = 24 px, or the text height plus 4 if that is larger.
        const int textWidth = text().isEmpty() ? 0 : gap + fontMetrics().horizontalAdvance(text());
        return {pillWidth + textWidth + 2, std::max(pillHeight + 4, fontMetrics().height() + 4)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pill starts 1 px in and is centred vertically; in a 24 px high button its top is (24
        // − 20) / 2 = 2.
        const QRectF pill(1, (height() - pillHeight) / 2.0, pillWidth, pillHeight);
        const bool on = isChecked();
        painter.setPen(on ? Qt::NoPen : QPen(theme::controlBorder, 1));
        painter.setBrush(on ? theme::accent : QColor(255, 255, 255, 30));
        painter.drawRoundedRect(pill, pillHeight / 2.0, pillHeight / 2.0);
        // The knob is 14 px across with a 3 px inset. Off, it sits at x 4; on, QRectF::right() is
        // 37, so it sits at 37 − 3 − 14 = 20.
        const double knob = pillHeight - 6;
        const double knobX = on ? pill.right() - 3 - knob : pill.left() + 3;
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? theme::onAccent : theme::strongBeat);
        painter.drawEllipse(QRectF(knobX, pill.top() + 3, knob, knob));
        if (hasFocus()) {
            painter.setPen(QPen(theme::accent, 1.5));
            painter.setBrush(Qt::NoBrush);
            // The focus ring lies 1.5 px outside the pill, with its corner radius grown by the
            // same amount so the curve stays parallel.
            painter.drawRoundedRect(pill.adjusted(-1.5, -1.5, 1.5, 1.5), pillHeight / 2.0 + 1.5,
                                    pillHeight / 2.0 + 1.5);
        }
        if (!text().isEmpty()) {
            painter.setPen(theme::text);
            // The label starts at pill.right() + gap = 49 px and fills the rest of the width.
            painter.drawText(QRectF(pill.right() + gap, 0, width() - pill.right() - gap, height()),
                             Qt::AlignVCenter | Qt::AlignLeft, text());
        }
    }

    // The owner decides: a click leaves the switch as it is until the owner sets a new state.
    void nextCheckState() override { }

private:
    static constexpr int pillWidth = 36;
    static constexpr int pillHeight = 20;
    static constexpr int gap = 12;
};

} // namespace

ToggleSwitch::ToggleSwitch(const QString& label, std::function<void(bool)> onChange, QWidget* parent,
                           const QString& accessibleName)
    : QWidget(parent), onChange_(std::move(onChange))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    switch_ = new SwitchButton(label, this);
    // An empty accessibleName falls back to the label.
    switch_->setAccessibleName(accessibleName.isEmpty() ? label : accessibleName);
    layout->addWidget(switch_);
    layout->addStretch();
    // Clicking reports the opposite of the owner's state on_, not of the button's own check state.
    connect(switch_, &QAbstractButton::clicked, this, [this] { report(!on_); });
    // A screen reader's toggle action flips the switch without a click.
    connect(switch_, &QAbstractButton::toggled, this, [this](bool on) {
        // setOn and report both call setChecked(on_) after storing on_, so the toggled signal they
        // cause is ignored here and does not loop back into report.
        if (on != on_)
            report(on);
    });
}

void ToggleSwitch::setOn(bool on)
{
    on_ = on;
    switch_->setChecked(on);
}

void ToggleSwitch::report(bool on)
{
    if (onChange_)
        onChange_(on);
    // The owner may keep the old state: the switch shows whatever it holds now.
    switch_->setChecked(on_);
}
