#pragma once
// One beat of the beat grid: its sign, accent button, dots, hand gesture or number, and
// syllables. A beat that starts a new group is preceded by a thin line and the space of a gap,
// so that the line wraps with its beat. Interface thread only.

#include "app/widgets/beat_look.h"
#include "rhythm/rhythm.h"

#include <QRegion>
#include <QWidget>

#include <optional>
#include <vector>

class AccentButton;
class BolsLabel;
class SubDot;

class BeatColumn : public QWidget {
public:
    BeatColumn(const Beat& beat, int index, int unitWidth, int groupLead, bool withBols, QWidget* parent);

    AccentButton* accentButton() const { return accent_; }
    const std::vector<SubDot*>& dots() const { return dots_; }

    // Shows the beat's levels and what is lit: the beat, and the dot `litDot` (or none).
    // Returns where the look changed, in the coordinates of `ancestor`, glows included.
    QRegion showBeat(const Beat& beat, bool lit, std::optional<int> litDot, const QWidget* ancestor);
    // The glows of the lit bar and dot, placed in the coordinates of `ancestor`.
    void addGlows(std::vector<beatLook::Glow>& glows, const QWidget* ancestor) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the bar and its glow reach, and a dot with its glow, with this column at `offset`.
    QRect glowArea(QPoint offset) const;
    QRect dotGlowArea(int dot, QPoint offset) const;

    int index_;
    int lead_;
    AccentButton* accent_;
    std::vector<SubDot*> dots_;
    BolsLabel* bols_ = nullptr;
};
