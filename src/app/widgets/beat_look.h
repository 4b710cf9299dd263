#pragma once
// How the beat grid looks: the sizes of a beat's column, the accent levels as bars and dots, and
// the amber glow around what is lit. Shared by the grid's parts. Interface thread only.

#include "rhythm/rhythm.h"

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <array>

class QLabel;
class QPainter;

namespace beatLook {

// Heights of the parts of a beat's column, top to bottom.
inline constexpr int kSignHeight = 16;
inline constexpr int kButtonHeight = 68;
inline constexpr int kDotSize = 10;
inline constexpr int kMarkHeight = 20;
inline constexpr int kBolsHeight = 18;
inline constexpr int kSpace = 4;      // between the sign, the button and the mark
inline constexpr int kDotsSpace = 10; // between the button and the dots
inline constexpr int kBelowDots = 2;
inline constexpr int kCountInHeight = 20; // above signs; without signs the count-in stands in their line

inline constexpr int kBoxRadius = 10;
inline constexpr int kBarRadius = 8;
inline constexpr int kBarInset = 2;
inline constexpr std::array<int, 4> kBarHeights = {10, 28, 46, 64};

inline constexpr int kMaxUnitsDrawn = 3; // a long beat is drawn at most three units wide
inline constexpr int kDotCell = 14;      // the least room a dot gets; many dots widen the beat
inline constexpr int kDenseBeats = 12;
inline constexpr int kBeatGap = 16;
inline constexpr int kDenseBeatGap = 8;

// The lit bar's glow: a 1 px ring, a near glow and a far one; the lit dot's glow.
inline constexpr qreal kRingAlpha = 0.6;
inline constexpr qreal kNearBlur = 16, kNearSpread = 2, kNearAlpha = 0.45;
inline constexpr qreal kFarBlur = 36, kFarSpread = 6, kFarAlpha = 0.16;
inline constexpr qreal kDotBlur = 8, kDotAlpha = 0.6;

int unitWidth(bool dense, bool compact);
int accentLevel(int accent);
// strong → normal → soft → silent → strong
int nextAccent(int accent);
int dotCount(const Beat& beat);
QColor withAlpha(QColor color, qreal alpha);
// Small type in a colour of its own; a style sheet, so that the interface's sheet does not win.
void styleText(QLabel* label, const QColor& color, int pixels, int weight = 400);
// A blurred shadow around a rounded shape: its picture, and where that stands.
struct Glow {
    QPointF at;
    QPixmap picture;
};
Glow glowAround(const QRectF& shape, qreal radius, qreal blur, qreal spread, const QColor& color, qreal ratio);
qreal barRadius(const QRectF& bar);

} // namespace beatLook
