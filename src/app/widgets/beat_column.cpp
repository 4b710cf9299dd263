/*
 * Lays out one beat as a fixed-size column of child widgets stacked top to bottom, and updates
 * their look on each tick. The constructor places each part at a running y, then fixes the
 * column's size to lead_ plus the beat's width by the final y. lead_ is blank room on the left
 * where paintEvent draws the group line. showBeat hands the beat's state to the accent button and
 * dots and returns, in the ancestor's coordinates, the areas whose look changed, glow reach
 * included, so only those are repainted. addGlows lists the glows to paint there.
 */
#include "app/widgets/beat_column.h"

#include "app/controls/theme.h"
#include "app/widgets/accent_button.h"
#include "app/widgets/beat_look.h"
#include "app/widgets/bols_label.h"
#include "app/widgets/kriya_mark.h"
#include "app/widgets/sub_dot.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace beatLook;

namespace {

QString joinedBols(const Beat& beat)
{
    QStringList bols;
    // Absent syllables count as none and give an empty string.
    for (const std::string& bol : beat.bols.value_or(std::vector<std::string>{}))
        bols << QString::fromStdString(bol);
    return bols.join(' ');
}

} // namespace

BeatColumn::BeatColumn(const Beat& beat, int index, int unitWidth, int groupLead, bool withBols, QWidget* parent)
    : QWidget(parent), index_(index), lead_(groupLead)
{
    const int dots = dotCount(beat);
    // The width is unitWidth times the units clamped to 1..kMaxUnitsDrawn, widened when needed so
    // each dot gets kDotCell. For example, a unitWidth of 30 with 2 units gives 60, unless 3 dots
    // need more than that.
    const int width = std::max(unitWidth * std::clamp(beat.units, 1, kMaxUnitsDrawn), dots > 1 ? dots * kDotCell : 0);
    int y = 0;

    if (beat.sign) {
        auto* sign = new QLabel(QString::fromStdString(*beat.sign), this);
        styleText(sign, theme::lightBlue, 12, 700);
        sign->setGeometry(lead_, y, width, kSignHeight);
    }
    // Room for the sign is kept even without one, so accent buttons line up across columns.
    y += kSignHeight + kSpace;

    accent_ = new AccentButton(this);
    accent_->setGeometry(lead_, y, width, kButtonHeight);
    y += kButtonHeight;

    if (dots > 1) {
        y += kDotsSpace;
        // The dots split the width evenly: a width of 90 with 3 dots gives cells of 30 and centres
        // at 15, 45 and 75. Each side is capped at kDotCell and at the cell.
        const qreal cell = static_cast<qreal>(width) / dots;
        const int side = std::min(kDotCell, static_cast<int>(cell));
        for (int i = 0; i < dots; ++i) {
            auto* dot = new SubDot(this);
            const int centre = static_cast<int>(std::lround((i + 0.5) * cell));
            dot->setGeometry(lead_ + centre - side / 2, y + (kDotSize - side) / 2, side, side);
            // The first dot can't be pressed or focused, but showBeat still passes it a level and
            // a lit state.
            if (i == 0) {
                dot->setEnabled(false);
                dot->setFocusPolicy(Qt::NoFocus);
            }
            dots_.push_back(dot);
        }
        y += kDotSize + kBelowDots;
    } else {
        y += kSpace;
    }

    QWidget* mark = nullptr;
    // The hand gesture replaces the number only when kriyaMarkText yields text for it; otherwise
    // the 1-based beat number shows.
    if (beat.kriya && kriyaMarkText(*beat.kriya)) {
        mark = new KriyaMark(*beat.kriya, this);
    } else {
        auto* number = new QLabel(QString::number(index + 1), this);
        number->setAlignment(Qt::AlignCenter);
        styleText(number, theme::mutedText, 12);
        mark = number;
    }
    mark->setGeometry(lead_, y, width, kMarkHeight);
    y += kMarkHeight;

    const QString bols = joinedBols(beat);
    if (withBols && !bols.isEmpty()) {
        bols_ = new BolsLabel(this);
        bols_->setAlignment(Qt::AlignCenter);
        // Four syllables fit under a beat in a smaller type; more are cut, and the tooltip
        // holds them all. A little room is kept at the ends, where the letters' drawn shapes
        // may reach beyond their advances.
        const int room = width - 4;
        QFont font = bols_->font();
        int pixels = 12;
        // Tries 12 px, then 11 px. The loop ends at 10 without measuring, so when neither size
        // fits, the text is set at 10 px and then elided.
        for (; pixels > 10; --pixels) {
            font.setPixelSize(pixels);
            if (QFontMetrics(font).horizontalAdvance(bols) <= room)
                break;
        }
        styleText(bols_, theme::mutedText, pixels);
        // Polishing first applies the style sheet's font, so the elision below measures with the
        // font that will be drawn.
        bols_->ensurePolished();
        bols_->setText(bols_->fontMetrics().elidedText(bols, Qt::ElideRight, room));
        bols_->setToolTip(bols);
        bols_->setGeometry(lead_, y, width, kBolsHeight);
        y += kBolsHeight;
    }
    setFixedSize(lead_ + width, y);
}

QRegion BeatColumn::showBeat(const Beat& beat, bool lit, std::optional<int> litDot, const QWidget* ancestor)
{
    const QPoint offset = mapTo(ancestor, QPoint(0, 0));
    QRegion changed;
    // The glow area is taken before the change because the bar's height follows the accent. The
    // union covers both the old glow and the new one.
    const QRect before = glowArea(offset);
    if (accent_->showAccent(index_ + 1, beat.accent, lit))
        changed += accent_->geometry().translated(offset).united(before).united(glowArea(offset));
    // litDot is 0-based, while the dots are numbered from 1 for showLevel.
    for (int i = 0; i < static_cast<int>(dots_.size()); ++i)
        if (dots_[i]->showLevel(index_ + 1, i + 1, subAccent(beat, i), litDot == i))
            changed += dotGlowArea(i, offset);
    // The label's lit state is not added to the returned region.
    if (bols_)
        bols_->setLit(lit);
    return changed;
}

void BeatColumn::addGlows(std::vector<Glow>& glows, const QWidget* ancestor) const
{
    // Glows are built at the device pixel ratio.
    const qreal ratio = devicePixelRatioF();
    if (accent_->glows()) {
        const QRectF bar = accent_->bar().translated(accent_->mapTo(ancestor, QPoint(0, 0)));
        const QColor far = withAlpha(theme::accent, kFarAlpha), near = withAlpha(theme::accent, kNearAlpha);
        // Two layers per lit bar: a far, wide one first and a near one over it.
        glows.push_back(glowAround(bar, barRadius(bar), kFarBlur, kFarSpread, far, ratio));
        glows.push_back(glowAround(bar, barRadius(bar), kNearBlur, kNearSpread, near, ratio));
    }
    for (const SubDot* dot : dots_) {
        if (!dot->glows())
            continue;
        const QRectF shape = dot->dot().translated(dot->mapTo(ancestor, QPoint(0, 0)));
        glows.push_back(glowAround(shape, shape.width() / 2, kDotBlur, 0, withAlpha(theme::accent, kDotAlpha), ratio));
    }
}

void BeatColumn::paintEvent(QPaintEvent* event)
{
    // The column is repainted under every lit button and dot; the bar line seldom needs it.
    const QRect barLine(0, kSignHeight + kSpace, 1, height() - kSignHeight - kSpace);
    if (lead_ > 0 && event->region().intersects(barLine))
        QPainter(this).fillRect(barLine, theme::controlBorder);
}

QRect BeatColumn::glowArea(QPoint offset) const
{
    // Truncating and adding 1 rounds the reach up, so the area never falls short of the blur plus
    // spread.
    const int far = static_cast<int>(kFarBlur + kFarSpread) + 1;
    const QRect bar = accent_->bar().translated(accent_->pos() + offset).toAlignedRect();
    return bar.adjusted(-far, -far, far, far);
}

QRect BeatColumn::dotGlowArea(int dot, QPoint offset) const
{
    const int reach = static_cast<int>(kDotBlur) + 1;
    const QRect shape = dots_[dot]->dot().translated(dots_[dot]->pos() + offset).toAlignedRect();
    // United with the dot's whole geometry, so the dot widget itself is repainted even where its
    // glow reaches less far.
    return shape.adjusted(-reach, -reach, reach, reach).united(dots_[dot]->geometry().translated(offset));
}
