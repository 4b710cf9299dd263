/*
 * Builds and repaints the beat grid of one rhythm. rebuild lays out one BeatColumn per beat inside
 * group boxes held by an outer FlowLayout. setRhythm either rebuilds or, when sameColumns holds,
 * only shows the new levels in the existing columns. setNow and setActive store their input and
 * call relight, which works out a Lit and shows again only the columns that gained or lost light;
 * paintEvent then draws the ground and the glows of the lit beat and lit dot. Clicks go to
 * editAccent and editSubAccent, which pass an edited copy to onChange_ and leave rhythm_ as it was
 * until setRhythm brings the copy back.
 */
#include "app/widgets/beat_grid.h"

#include "app/controls/flow_layout.h"
#include "app/controls/paint_areas.h"
#include "app/controls/theme.h"
#include "app/widgets/accent_button.h"
#include "app/widgets/beat_column.h"
#include "app/widgets/beat_look.h"
#include "app/widgets/sub_dot.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using namespace beatLook;

namespace {

// Whether two rhythms draw the same columns, so that only their levels need showing.
bool sameColumns(const Rhythm& a, const Rhythm& b)
{
    // The four-iterator std::equal is false when the lengths differ, so adding or removing a beat
    // always reshapes. Accents are not compared, because setRhythm can show those in the existing
    // columns.
    return std::equal(a.beats.begin(), a.beats.end(), b.beats.begin(), b.beats.end(), [](const Beat& x, const Beat& y) {
        // dotCount clamps, so two subdivision counts that clamp to the same value compare equal.
        // Through value_or(0), a beat without a group matches a beat in group 0.
        return x.units == y.units && dotCount(x) == dotCount(y) && x.sign == y.sign && x.kriya == y.kriya &&
               x.bols == y.bols && x.group.value_or(0) == y.group.value_or(0);
    });
}

} // namespace

// What the grid lights: the current beat, the current dot (beat, subdivision) and, while
// counting in, the count-in beat's number.
struct BeatGrid::Lit {
    // The index of the lit beat's column; it is set only from a non-count beat event.
    std::optional<int> beat;
    std::optional<std::pair<int, int>> dot;
    // The 1-based number the count-in label shows; it never lights a column.
    std::optional<int> countIn;
    // relight compares a new Lit with this one, and the defaulted equality lets it skip all work
    // when nothing changed.
    bool operator==(const Lit&) const = default;

    // The lit dot of beat `index`, if the lit dot is on that beat.
    std::optional<int> dotOf(int index) const
    {
        // The subdivision index is returned only when the lit dot belongs to this beat; for any
        // other beat the result is nullopt.
        if (dot && dot->first == index)
            return dot->second;
        return std::nullopt;
    }
};

struct BeatGrid::Parts {
    QLabel* countIn = nullptr;
    QWidget* beats = nullptr;
    FlowLayout* flow = nullptr;
    std::vector<QWidget*> groups; // a row wraps only between whole groups
    // The columns are in beat order, so column i always draws rhythm_.beats[i].
    std::vector<BeatColumn*> columns;
    // The light that is currently shown; rebuild resets it because new columns start unlit.
    Lit lit;

    BeatColumn* column(std::optional<int> index) const
    {
        // nullopt, a negative index or one past the last column all give nullptr, so an event
        // index from a longer rhythm lights nothing.
        if (!index || *index < 0 || *index >= static_cast<int>(columns.size()))
            return nullptr;
        return columns[*index];
    }
};

BeatGrid::BeatGrid(const Rhythm& rhythm, RhythmChanged onChange, bool compact, QWidget* parent)
    : QWidget(parent),
      rhythm_(rhythm),
      onChange_(std::move(onChange)),
      compact_(compact),
      parts_(std::make_unique<Parts>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The label is a child of the grid but not part of the layout: it sits at 0,0, over the top
    // margin that rebuild reserves or over the line the signs use.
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
    // This must run after beats exists, because rebuild sets its flow layout on that widget.
    rebuild();
}

BeatGrid::~BeatGrid() = default;

void BeatGrid::setRhythm(const Rhythm& rhythm)
{
    // This is compared before rhythm_ is overwritten, because the test needs the old rhythm.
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
        // The column count equals the beat count here, because sameColumns held. Each showBeat
        // returns its changed region, and the union becomes a single update.
        changed += parts_->columns[i]->showBeat(rhythm_.beats[i], lit.beat == index, lit.dotOf(index), this);
    }
    update(changed);
}

void BeatGrid::setNow(const std::optional<PlayEvent>& beat, const std::optional<PlayEvent>& tick)
{
    // Both events are kept so that setActive can relight from the last snapshot without waiting
    // for a new one.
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
    for (QWidget* old : parts_->groups) {
        old->hide();
        // deleteLater keeps the boxes alive until control returns to the event loop; hiding them
        // first makes them vanish at once.
        old->deleteLater();
    }
    parts_->groups.clear();
    parts_->columns.clear();
    // Only one layout can be set on a widget, so the old flow layout is deleted before a new
    // FlowLayout is made on beats.
    delete parts_->flow;

    const auto& beats = rhythm_.beats;
    // More than kDenseBeats beats (13 or more) switches to the dense unit width and the gap of
    // kDenseBeatGap instead of kBeatGap.
    const bool dense = beats.size() > kDenseBeats;
    // The count-in line is kept free only where signs would share it, so the grid never jumps.
    const bool signs = std::any_of(beats.begin(), beats.end(), [](const Beat& beat) { return beat.sign.has_value(); });
    layout()->setContentsMargins(0, signs ? kCountInHeight : 0, 0, 0);
    std::set<int> groups;
    for (const Beat& beat : beats)
        groups.insert(beat.group.value_or(0));
    // Ungrouped beats all count as group 0. Groups 0,0,1,1 give 2 < 4, so separators is true; four
    // beats in four different groups give 4 < 4, so it is false.
    const bool separators = groups.size() < beats.size();
    // A bar of several groups wraps between whole groups, and inside a group only when the group
    // alone is wider than the grid; one group, or none, wraps between any two beats.
    const bool wholeGroups = separators && groups.size() > 1;

    const int gap = dense ? kDenseBeatGap : kBeatGap;
    parts_->flow = new FlowLayout(parts_->beats, gap, Qt::AlignHCenter);
    FlowLayout* group = nullptr;
    for (int i = 0; i < static_cast<int>(beats.size()); ++i) {
        // The first beat never starts a new group; a later beat starts one when its group number
        // differs from the beat before it.
        const bool newGroup = separators && i > 0 && beats[i].group.value_or(0) != beats[i - 1].group.value_or(0);
        // Without wholeGroups every beat gets a box of its own, so the outer flow can wrap between
        // any two beats; with it, a box is opened only at each group boundary.
        if (group == nullptr || !wholeGroups || newGroup) {
            auto* box = new QWidget(parts_->beats);
            group = new FlowLayout(box, gap, Qt::AlignHCenter);
            parts_->flow->addWidget(box);
            parts_->groups.push_back(box);
        }
        // A column that opens a group is passed 1 + gap, every other column 0; !compact_ decides
        // whether the drum syllables are drawn.
        auto* column = new BeatColumn(beats[i], i, unitWidth(dense, compact_), newGroup ? 1 + gap : 0, !compact_,
                                      group->parentWidget());
        group->addWidget(column);
        parts_->columns.push_back(column);

        // Whether the grid can be edited depends only on whether a change callback was given.
        const bool editable = static_cast<bool>(onChange_);
        AccentButton* accent = column->accentButton();
        accent->setEnabled(editable);
        if (editable)
            accent->setCursor(Qt::PointingHandCursor);
        // The connection is made even for a read-only grid: a disabled button does not emit
        // clicked, and editAccent also returns when there is no onChange_.
        connect(accent, &QAbstractButton::clicked, this, [this, i] { editAccent(i); });
        const auto& dots = column->dots();
        // d starts at 1, so the first dot is never editable; relight maps a beat tick to dot 0.
        for (int d = 1; d < static_cast<int>(dots.size()); ++d) {
            dots[d]->setEnabled(editable);
            if (editable)
                dots[d]->setCursor(Qt::PointingHandCursor);
            connect(dots[d], &QAbstractButton::clicked, this, [this, i, d] { editSubAccent(i, d); });
        }
        // Every new column starts unlit; relight below lights whatever the stored events call for.
        column->showBeat(beats[i], false, std::nullopt, this);
    }
    for (QWidget* box : parts_->groups)
        box->show();
    // With lit cleared, relight treats every current light as new and shows it on the fresh
    // columns.
    parts_->lit = {};
    relight();
    updateGeometry();
    update();
}

void BeatGrid::relight()
{
    Lit next;
    // Example: a count event for beat 0 sets countIn to 1 and leaves beat empty, so no column
    // lights.
    if (active_ && beatEvent_) {
        if (beatEvent_->kind == EventKind::Count)
            next.countIn = beatEvent_->beat + 1;
        else
            next.beat = beatEvent_->beat;
    }
    if (active_ && tickEvent_ && tickEvent_->kind != EventKind::Count) {
        // A beat tick lights dot 0 and a subdivision tick lights dot sub; count ticks light no
        // dot.
        const int sub = tickEvent_->kind == EventKind::Beat ? 0 : static_cast<int>(tickEvent_->sub);
        next.dot = std::pair(tickEvent_->beat, sub);
    }
    Lit& lit = parts_->lit;
    if (next == lit)
        return;

    // Only the columns that gain or lose light are shown again, and only what changed in them
    // repaints, in one update.
    const std::set<std::optional<int>> touched = {lit.beat, next.beat,
                                                  lit.dot ? std::optional(lit.dot->first) : std::nullopt,
                                                  next.dot ? std::optional(next.dot->first) : std::nullopt};
    // A copy of the old state is kept because lit is overwritten next and the count-in check
    // further down still needs the old value.
    const Lit old = lit;
    lit = next;
    QRegion changed;
    // touched holds at most four entries, since a set collapses duplicates; nullopt and
    // out-of-range indices yield no column, so rhythm_.beats is only indexed with valid beats.
    for (const std::optional<int>& index : touched)
        if (BeatColumn* column = parts_->column(index))
            changed += column->showBeat(rhythm_.beats[*index], next.beat == index, next.dotOf(*index), this);
    update(changed);
    // The label is rewritten only when its number changes. adjustSize fits the label's width to
    // the text, and raise keeps it above the beats widget, which was created later.
    if (old.countIn != next.countIn) {
        parts_->countIn->setText(next.countIn ? QStringLiteral("count-in %1").arg(*next.countIn) : QString());
        parts_->countIn->adjustSize();
        parts_->countIn->raise();
    }
}

void BeatGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const Lit& lit = parts_->lit;
    const BeatColumn* beatColumn = parts_->column(lit.beat);
    const BeatColumn* dotColumn = parts_->column(lit.dot ? std::optional(lit.dot->first) : std::nullopt);
    std::vector<Glow> glows;
    if (beatColumn)
        beatColumn->addGlows(glows, this);
    // When the beat and the dot are in the same column, that column's glows are added only once.
    if (dotColumn && dotColumn != beatColumn)
        dotColumn->addGlows(glows, this);
    const QPixmap& ground = ground_.under(this, [](QPainter&) {});
    paintEachArea(painter, event->region(), [&](const QRect& area) {
        // The ground is copied under each area only when it is opaque; the glows are drawn in each
        // area either way.
        if (ground_.opaque())
            copyPart(painter, area, ground);
        for (const Glow& glow : glows)
            painter.drawPixmap(glow.at, glow.picture);
    });
}

void BeatGrid::editAccent(int beat)
{
    // Only the upper bound is checked; the indices come from the loop in rebuild and are never
    // negative.
    if (!onChange_ || beat >= static_cast<int>(rhythm_.beats.size()))
        return;
    Rhythm edited = rhythm_;
    // The accent cycles in the order nextAccent gives, with out-of-range values clamped first by
    // accentLevel.
    edited.beats[beat].accent = nextAccent(edited.beats[beat].accent);
    onChange_(edited);
}

void BeatGrid::editSubAccent(int beat, int sub)
{
    if (!onChange_ || beat >= static_cast<int>(rhythm_.beats.size()))
        return;
    Rhythm edited = rhythm_;
    Beat& edit = edited.beats[beat];
    // There is one level per drawn dot; a sub index at or beyond dotCount leaves the rhythm
    // unchanged.
    std::vector<int> levels(dotCount(edit));
    if (sub >= static_cast<int>(levels.size()))
        return;
    // Every level is filled through subAccent, so the edited beat's subAccents always holds
    // exactly dotCount values, not only the one that was clicked.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        levels[i] = subAccent(edit, i);
    levels[sub] = nextAccent(levels[sub]);
    edit.subAccents = levels;
    onChange_(edited);
}
