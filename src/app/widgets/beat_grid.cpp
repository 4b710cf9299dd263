#include "app/widgets/beat_grid.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>

#include "app/controls/flow_layout.h"
#include "app/widgets/kriya_mark.h"
#include "app/controls/theme.h"
#include "rhythm/planner.h"

namespace {

// Heights of the parts of a beat's column, top to bottom.
constexpr int kSignHeight = 16;
constexpr int kButtonHeight = 68;
constexpr int kDotSize = 10;
constexpr int kMarkHeight = 20;
constexpr int kBolsHeight = 18;
constexpr int kSpace = 4;          // between the sign, the button and the mark
constexpr int kDotsSpace = 10;     // between the button and the dots
constexpr int kBelowDots = 2;
constexpr int kCountInHeight = 20; // above signs; without signs the count-in stands in their line

constexpr int kBoxRadius = 10;
constexpr int kBarRadius = 8;
constexpr int kBarInset = 2;
constexpr std::array<int, 4> kBarHeights = {10, 28, 46, 64};

constexpr int kMaxUnitsDrawn = 3;  // a long beat is drawn at most three units wide
constexpr int kDotCell = 14;       // the least room a dot gets; many dots widen the beat
constexpr int kDenseBeats = 12;
constexpr int kBeatGap = 16;
constexpr int kDenseBeatGap = 8;

// The lit bar's glow: a 1 px ring, a near glow and a far one; the lit dot's glow.
constexpr qreal kRingAlpha = 0.6;
constexpr qreal kNearBlur = 16, kNearSpread = 2, kNearAlpha = 0.45;
constexpr qreal kFarBlur = 36, kFarSpread = 6, kFarAlpha = 0.16;
constexpr qreal kDotBlur = 8, kDotAlpha = 0.6;

int unitWidth(bool dense, bool compact)
{
    return dense ? 30 : compact ? 34 : 44;
}

int accentLevel(int accent)
{
    return std::clamp(accent, static_cast<int>(kSilent), static_cast<int>(kStrong));
}

// strong → normal → soft → silent → strong
int nextAccent(int accent)
{
    return (accentLevel(accent) + 3) % 4;
}

int dotCount(const Beat& beat)
{
    return std::clamp(beat.subs, 1, Planner::kMaxSubs);
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Small type in a colour of its own; a style sheet, so that the interface's sheet does not win.
void styleText(QLabel* label, const QColor& color, int pixels, int weight = 400)
{
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                             .arg(color.name()).arg(pixels).arg(weight));
}

// A blurred shadow around a rounded shape: rounded rects filled from the outside in, each
// layer's alpha chosen so that the layers add up to a Gaussian edge of the given blur.
void paintGlow(QPainter& painter, const QRectF& shape, qreal radius, qreal blur, qreal spread,
               const QColor& color)
{
    const qreal sigma = blur / 2;
    auto coverage = [&](qreal d) { return color.alphaF() * 0.5 * std::erfc(d / (sigma * std::numbers::sqrt2)); };
    painter.setPen(Qt::NoPen);
    qreal outside = 0;
    for (int d = static_cast<int>(blur); d >= -static_cast<int>(spread); --d) {
        const qreal inside = coverage(d);
        const qreal grow = spread + d;
        painter.setBrush(withAlpha(color, 1 - (1 - inside) / (1 - outside)));
        painter.drawRoundedRect(shape.adjusted(-grow, -grow, grow, grow), std::max<qreal>(0, radius + grow),
                                std::max<qreal>(0, radius + grow));
        outside = inside;
    }
}

qreal barRadius(const QRectF& bar)
{
    return std::min<qreal>(kBarRadius, bar.height() / 2);
}

// The box of a beat holding its accent bar, which stands on the box's floor.
class AccentButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    // Whether the look changed; the grid repaints what changed, glow included, in one go.
    bool showAccent(int beatNumber, int accent, bool lit)
    {
        setAccessibleName(QStringLiteral("beat %1, accent %2").arg(beatNumber).arg(accent));
        if (accent == accent_ && lit == lit_) return false;
        accent_ = accent;
        lit_ = lit;
        return true;
    }

    // The bar of the accent level, in this button's coordinates.
    QRectF bar() const
    {
        const int height = kBarHeights[accentLevel(accent_)];
        return QRectF(kBarInset, this->height() - kBarInset - height, width() - 2 * kBarInset, height);
    }

    bool glows() const { return lit_ && accentLevel(accent_) != kSilent; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::controlBorder, 1));
        painter.setBrush(theme::controlFill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBoxRadius, kBoxRadius);

        const QRectF bar = this->bar();
        if (accentLevel(accent_) == kSilent) {
            // Silent: an outline only, lit or not.
            QPen dashes(theme::mutedText, 1, Qt::DashLine);
            painter.setPen(dashes);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), barRadius(bar), barRadius(bar));
        } else if (lit_) {
            painter.setPen(QPen(withAlpha(theme::accent, kRingAlpha), 1));
            QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
            fill.setColorAt(0, theme::accent.lighter(110));
            fill.setColorAt(1, theme::accent);
            painter.setBrush(fill);
            painter.drawRoundedRect(bar.adjusted(-0.5, -0.5, 0.5, 0.5), barRadius(bar), barRadius(bar));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent_ == kStrong ? theme::strongBeat : theme::slate);
            painter.drawRoundedRect(bar, barRadius(bar), barRadius(bar));
        }
        if (hasFocus()) {
            painter.setPen(QPen(theme::secondaryText, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kBoxRadius, kBoxRadius);
        }
    }

private:
    int accent_ = -1;
    bool lit_ = false;
};

// One subdivision's dot; the first stands for the beat itself and is never a button.
class SubDot : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    bool showLevel(int beatNumber, int subNumber, int level, bool lit)
    {
        setAccessibleName(
            QStringLiteral("subdivision %1 of beat %2, accent %3").arg(subNumber).arg(beatNumber).arg(level));
        if (level == level_ && lit == lit_) return false;
        level_ = level;
        lit_ = lit;
        return true;
    }

    QRectF dot() const
    {
        const qreal size = std::min<qreal>(kDotSize, std::min(width(), height()));
        return QRectF((width() - size) / 2, (height() - size) / 2, size, size);
    }

    bool glows() const { return lit_ && accentLevel(level_) != kSilent; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (accentLevel(level_) == kSilent) {
            painter.setPen(QPen(theme::mutedText, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot().adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(lit_ ? theme::accent : level_ >= kNormal ? theme::strongBeat : theme::slate);
            painter.drawEllipse(dot());
        }
        if (hasFocus()) {
            painter.setPen(QPen(theme::secondaryText, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot().adjusted(-2, -2, 2, 2));
        }
    }

private:
    int level_ = -1;
    bool lit_ = false;
};

QString joinedBols(const Beat& beat)
{
    QStringList bols;
    for (const std::string& bol : beat.bols.value_or(std::vector<std::string>{}))
        bols << QString::fromStdString(bol);
    return bols.join(' ');
}

// One beat: its sign, accent button, dots, hand gesture or number, and syllables. A beat that
// starts a new group is preceded by a thin line and the space of a gap, so that the line wraps
// with its beat.
class BeatColumn : public QWidget {
public:
    BeatColumn(const Beat& beat, int index, int unitWidth, int groupLead, bool withBols, QWidget* parent)
        : QWidget(parent), index_(index), lead_(groupLead)
    {
        const int dots = dotCount(beat);
        const int width = std::max(unitWidth * std::clamp(beat.units, 1, kMaxUnitsDrawn), dots > 1 ? dots * kDotCell : 0);
        int y = 0;

        if (beat.sign) {
            auto* sign = new QLabel(QString::fromStdString(*beat.sign), this);
            styleText(sign, theme::lightBlue, 12, 700);
            sign->setGeometry(lead_, y, width, kSignHeight);
        }
        y += kSignHeight + kSpace;

        accent_ = new AccentButton(this);
        accent_->setGeometry(lead_, y, width, kButtonHeight);
        y += kButtonHeight;

        if (dots > 1) {
            y += kDotsSpace;
            const qreal cell = static_cast<qreal>(width) / dots;
            const int side = std::min(kDotCell, static_cast<int>(cell));
            for (int i = 0; i < dots; ++i) {
                auto* dot = new SubDot(this);
                const int centre = static_cast<int>(std::lround((i + 0.5) * cell));
                dot->setGeometry(lead_ + centre - side / 2, y + (kDotSize - side) / 2, side, side);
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
            bols_ = new QLabel(this);
            styleText(bols_, theme::mutedText, 12);
            bols_->setAlignment(Qt::AlignCenter);
            bols_->ensurePolished();
            bols_->setText(bols_->fontMetrics().elidedText(bols, Qt::ElideRight, width));
            bols_->setToolTip(bols);
            bols_->setGeometry(lead_, y, width, kBolsHeight);
            y += kBolsHeight;
        }
        setFixedSize(lead_ + width, y);
    }

    AccentButton* accentButton() const { return accent_; }
    const std::vector<SubDot*>& dots() const { return dots_; }

    // Shows the beat's levels and what is lit: the beat, and the dot `litDot` (or none).
    // Returns where the look changed, in the coordinates of `ancestor`, glows included.
    QRegion showBeat(const Beat& beat, bool lit, std::optional<int> litDot, const QWidget* ancestor)
    {
        const QPoint offset = mapTo(ancestor, QPoint(0, 0));
        QRegion changed;
        const QRect before = glowArea(offset);
        if (accent_->showAccent(index_ + 1, beat.accent, lit))
            changed += accent_->geometry().translated(offset).united(before).united(glowArea(offset));
        for (int i = 0; i < static_cast<int>(dots_.size()); ++i)
            if (dots_[i]->showLevel(index_ + 1, i + 1, subAccent(beat, i), litDot == i))
                changed += dotGlowArea(i, offset);
        if (bols_ && lit != bolsLit_) styleText(bols_, lit ? theme::accent : theme::mutedText, 12);
        bolsLit_ = lit;
        return changed;
    }


    void paintGlows(QPainter& painter, const QWidget* ancestor) const
    {
        if (accent_->glows()) {
            const QRectF bar = accent_->bar().translated(accent_->mapTo(ancestor, QPoint(0, 0)));
            paintGlow(painter, bar, barRadius(bar), kFarBlur, kFarSpread, withAlpha(theme::accent, kFarAlpha));
            paintGlow(painter, bar, barRadius(bar), kNearBlur, kNearSpread, withAlpha(theme::accent, kNearAlpha));
        }
        for (const SubDot* dot : dots_) {
            if (!dot->glows()) continue;
            const QRectF shape = dot->dot().translated(dot->mapTo(ancestor, QPoint(0, 0)));
            paintGlow(painter, shape, shape.width() / 2, kDotBlur, 0, withAlpha(theme::accent, kDotAlpha));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (lead_ > 0) QPainter(this).fillRect(QRect(0, kSignHeight + kSpace, 1, height() - kSignHeight - kSpace), theme::controlBorder);
    }

private:
    // Where the bar and its glow reach, and a dot with its glow, with this column at `offset`.
    QRect glowArea(QPoint offset) const
    {
        const int far = static_cast<int>(kFarBlur + kFarSpread) + 1;
        const QRect bar = accent_->bar().translated(accent_->pos() + offset).toAlignedRect();
        return bar.adjusted(-far, -far, far, far);
    }

    QRect dotGlowArea(int dot, QPoint offset) const
    {
        const int reach = static_cast<int>(kDotBlur) + 1;
        const QRect shape = dots_[dot]->dot().translated(dots_[dot]->pos() + offset).toAlignedRect();
        return shape.adjusted(-reach, -reach, reach, reach).united(dots_[dot]->geometry().translated(offset));
    }

    int index_;
    int lead_;
    AccentButton* accent_;
    std::vector<SubDot*> dots_;
    QLabel* bols_ = nullptr;
    bool bolsLit_ = false;
};

// Whether two rhythms draw the same columns, so that only their levels need showing.
bool sameColumns(const Rhythm& a, const Rhythm& b)
{
    return std::equal(a.beats.begin(), a.beats.end(), b.beats.begin(), b.beats.end(),
                      [](const Beat& x, const Beat& y) {
                          return x.units == y.units && dotCount(x) == dotCount(y) && x.sign == y.sign
                              && x.kriya == y.kriya && x.bols == y.bols && x.group.value_or(0) == y.group.value_or(0);
                      });
}

} // namespace

// What the grid lights: the current beat, the current dot (beat, subdivision) and, while
// counting in, the count-in beat's number.
struct BeatGrid::Lit {
    std::optional<int> beat;
    std::optional<std::pair<int, int>> dot;
    std::optional<int> countIn;
    bool operator==(const Lit&) const = default;

    // The lit dot of beat `index`, if the lit dot is on that beat.
    std::optional<int> dotOf(int index) const
    {
        if (dot && dot->first == index) return dot->second;
        return std::nullopt;
    }
};

struct BeatGrid::Parts {
    QLabel* countIn = nullptr;
    QWidget* beats = nullptr;
    FlowLayout* flow = nullptr;
    std::vector<BeatColumn*> columns;
    Lit lit;

    BeatColumn* column(std::optional<int> index) const
    {
        if (!index || *index < 0 || *index >= static_cast<int>(columns.size())) return nullptr;
        return columns[*index];
    }
};

BeatGrid::BeatGrid(const Rhythm& rhythm, RhythmChanged onChange, bool compact, QWidget* parent)
    : QWidget(parent), rhythm_(rhythm), onChange_(std::move(onChange)), compact_(compact),
      parts_(std::make_unique<Parts>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    parts_->countIn = new QLabel(this);
    QFont capitals = parts_->countIn->font();
    capitals.setCapitalization(QFont::AllUppercase);
    capitals.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
    parts_->countIn->setFont(capitals);
    styleText(parts_->countIn, theme::lightBlue, 11, 600);
    parts_->countIn->setFixedHeight(kSignHeight);
    parts_->countIn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    parts_->countIn->move(0, 0);

    parts_->beats = new QWidget(this);
    layout->addWidget(parts_->beats);
    rebuild();
}

BeatGrid::~BeatGrid() = default;

void BeatGrid::setRhythm(const Rhythm& rhythm)
{
    const bool reshape = !sameColumns(rhythm_, rhythm);
    rhythm_ = rhythm;
    if (reshape) {
        rebuild();
        return;
    }
    const Lit& lit = parts_->lit;
    QRegion changed;
    for (std::size_t i = 0; i < parts_->columns.size(); ++i) {
        const int index = static_cast<int>(i);
        changed += parts_->columns[i]->showBeat(rhythm_.beats[i], lit.beat == index, lit.dotOf(index), this);
    }
    update(changed);
}

void BeatGrid::setNow(const std::optional<PlayEvent>& beat, const std::optional<PlayEvent>& tick)
{
    beatEvent_ = beat;
    tickEvent_ = tick;
    relight();
}

void BeatGrid::setActive(bool active)
{
    active_ = active;
    relight();
}

void BeatGrid::rebuild()
{
    // The old columns may hold the button whose click brought this rhythm: they go later.
    for (QWidget* old : parts_->columns) {
        old->hide();
        old->deleteLater();
    }
    parts_->columns.clear();
    delete parts_->flow;

    const auto& beats = rhythm_.beats;
    const bool dense = beats.size() > kDenseBeats;
    // The count-in line is kept free only where signs would share it, so the grid never jumps.
    const bool signs = std::any_of(beats.begin(), beats.end(), [](const Beat& beat) { return beat.sign.has_value(); });
    layout()->setContentsMargins(0, signs ? kCountInHeight : 0, 0, 0);
    std::set<int> groups;
    for (const Beat& beat : beats) groups.insert(beat.group.value_or(0));
    const bool separators = groups.size() < beats.size();

    const int gap = dense ? kDenseBeatGap : kBeatGap;
    parts_->flow = new FlowLayout(parts_->beats, gap, Qt::AlignHCenter);
    for (int i = 0; i < static_cast<int>(beats.size()); ++i) {
        const bool newGroup = separators && i > 0 && beats[i].group.value_or(0) != beats[i - 1].group.value_or(0);
        auto* column = new BeatColumn(beats[i], i, unitWidth(dense, compact_), newGroup ? 1 + gap : 0, !compact_,
                                      parts_->beats);
        parts_->flow->addWidget(column);
        parts_->columns.push_back(column);

        const bool editable = static_cast<bool>(onChange_);
        AccentButton* accent = column->accentButton();
        accent->setEnabled(editable);
        if (editable) accent->setCursor(Qt::PointingHandCursor);
        connect(accent, &QAbstractButton::clicked, this, [this, i] { editAccent(i); });
        const auto& dots = column->dots();
        for (int d = 1; d < static_cast<int>(dots.size()); ++d) {
            dots[d]->setEnabled(editable);
            if (editable) dots[d]->setCursor(Qt::PointingHandCursor);
            connect(dots[d], &QAbstractButton::clicked, this, [this, i, d] { editSubAccent(i, d); });
        }
        column->showBeat(beats[i], false, std::nullopt, this);
        column->show();
    }
    parts_->lit = {};
    relight();
    updateGeometry();
    update();
}

void BeatGrid::relight()
{
    Lit next;
    if (active_ && beatEvent_) {
        if (beatEvent_->kind == EventKind::Count)
            next.countIn = beatEvent_->beat + 1;
        else
            next.beat = beatEvent_->beat;
    }
    if (active_ && tickEvent_ && tickEvent_->kind != EventKind::Count) {
        const int sub = tickEvent_->kind == EventKind::Beat ? 0 : static_cast<int>(tickEvent_->sub);
        next.dot = std::pair(tickEvent_->beat, sub);
    }
    Lit& lit = parts_->lit;
    if (next == lit) return;

    // Only the columns that gain or lose light are shown again, and only what changed in them
    // repaints, in one update.
    const std::set<std::optional<int>> touched = {lit.beat, next.beat,
                                                  lit.dot ? std::optional(lit.dot->first) : std::nullopt,
                                                  next.dot ? std::optional(next.dot->first) : std::nullopt};
    const Lit old = lit;
    lit = next;
    QRegion changed;
    for (const std::optional<int>& index : touched)
        if (BeatColumn* column = parts_->column(index))
            changed += column->showBeat(rhythm_.beats[*index], next.beat == index, next.dotOf(*index), this);
    update(changed);
    if (old.countIn != next.countIn) {
        parts_->countIn->setText(next.countIn ? QStringLiteral("count-in %1").arg(*next.countIn) : QString());
        parts_->countIn->adjustSize();
        parts_->countIn->raise();
    }
}

void BeatGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Lit& lit = parts_->lit;
    const BeatColumn* beatColumn = parts_->column(lit.beat);
    const BeatColumn* dotColumn = parts_->column(lit.dot ? std::optional(lit.dot->first) : std::nullopt);
    if (beatColumn) beatColumn->paintGlows(painter, this);
    if (dotColumn && dotColumn != beatColumn) dotColumn->paintGlows(painter, this);
}

void BeatGrid::editAccent(int beat)
{
    if (!onChange_ || beat >= static_cast<int>(rhythm_.beats.size())) return;
    Rhythm edited = rhythm_;
    edited.beats[beat].accent = nextAccent(edited.beats[beat].accent);
    onChange_(edited);
}

void BeatGrid::editSubAccent(int beat, int sub)
{
    if (!onChange_ || beat >= static_cast<int>(rhythm_.beats.size())) return;
    Rhythm edited = rhythm_;
    Beat& edit = edited.beats[beat];
    std::vector<int> levels(dotCount(edit));
    if (sub >= static_cast<int>(levels.size())) return;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) levels[i] = subAccent(edit, i);
    levels[sub] = nextAccent(levels[sub]);
    edit.subAccents = levels;
    onChange_(edited);
}
