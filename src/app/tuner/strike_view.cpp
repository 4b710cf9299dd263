/*
 * Shows drum strokes against Sa. show takes the strokes newest first: the newest goes to the gauge
 * and two reading lines, and the same list fills up to eight chips. A chip is flagged even when
 * its stroke lies on Sa within tuner::evenStrikeCents. The heading and chip row appear only once
 * two strokes are known.
 */
#include "app/tuner/strike_view.h"

#include "app/controls/flow_layout.h"
#include "app/controls/theme.h"
#include "app/tuner/cents_gauge.h"
#include "app/tuner/reading_lines.h"
#include "app/tuner/tuner_look.h"
#include "tuner/pitch.h"
#include "tuner/svara.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Strokes kept on show.
constexpr std::size_t shownStrikes = 8;

} // namespace

StrikeView::StrikeView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    gauge_ = new CentsGauge(this);
    layout->addWidget(gauge_, 0, Qt::AlignHCenter);

    lines_ = new ReadingLines(this);
    svara_ = lines_->makeLabel("strikeSvara", "Strike svara");
    detail_ = lines_->makeLabel("strikeDetail", "Strike");
    detail_->setWordWrap(true);
    detail_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The svara line is 100 px high either way, while the detail line grows from 28 to 48 px when
    // narrow to make room for wrapped text.
    lines_->addLine({svara_}, 0, 100, 100);
    lines_->addLine({detail_}, 0, 28, 48);
    layout->addWidget(lines_);

    heading_ = new QLabel("Last strikes (tap round the head and even them out)", this);
    heading_->setObjectName("strikesHeading");
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setWordWrap(true);
    layout->addSpacing(8);
    layout->addWidget(heading_);
    chipRow_ = new QWidget(this);
    chipRow_->setAccessibleName("Last strikes");
    auto* flow = new FlowLayout(chipRow_, 8, Qt::AlignHCenter);
    // The chips are made once, shownStrikes of them, and show only fills or hides them, so no
    // widget is created per reading.
    for (std::size_t i = 0; i < shownStrikes; ++i) {
        auto* chip = new QLabel(chipRow_);
        chip->setObjectName("strikeChip");
        chip->setAccessibleName("Strike " + QString::number(i + 1));
        chip->setAlignment(Qt::AlignCenter);
        chip->setFixedHeight(28);
        chip->setMinimumWidth(48);
        flow->addWidget(chip);
        chips_.push_back(chip);
    }
    layout->addWidget(chipRow_);

    auto* note = new QLabel("For mridangam and tabla: tune the head to Sa by striking near each strap or ghar in "
                            "turn; the reading holds after each stroke. Readings an octave off still show Sa.",
                            this);
    note->setObjectName("hint");
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    layout->addSpacing(16);
    layout->addWidget(note);
}

void StrikeView::setNarrow(bool narrow)
{
    gauge_->setScale(narrow ? 1.25 : 1.5);
    lines_->setNarrow(narrow);
}

void StrikeView::show(const TunerSettings& settings, double sa, const std::vector<double>& strikes, bool listening)
{
    // With no stroke yet, the view shows an empty gauge, a dash, and a prompt that depends on
    // whether the input is open.
    if (strikes.empty()) {
        gauge_->setReading(std::nullopt, false);
        lines_->setText(svara_, QString::fromUtf8("–"));
        lines_->setText(detail_,
                        listening ? "strike the drum (Nam / Din / Tin) and let it ring" : "tap Start listening");
    } else {
        const double hz = strikes.front();
        const SvaraPosition svara = svaraPosition(hz, sa);
        const QString name = QString::fromUtf8(svaraName(settings, svara.index));
        // Only the first space-separated word of the svara's name goes on the large line; the
        // whole name goes into the gauge's text.
        const QString word = name.section(' ', 0, 0);
        lines_->setText(svara_, word);
        const QString cents = tuner::signedCents(svara.cents) + QString::fromUtf8("¢ from Sa");
        lines_->setText(detail_, tuner::hzFigure(hz) + QString::fromUtf8(" Hz · ") +
                                     QString::fromStdString(nearestNote(hz, settings.a4).name) +
                                     QString::fromUtf8(" · ") + cents);
        gauge_->setReading(svara.cents, true, name + ", " + cents);
    }

    // A single stroke is already on the gauge, so the list appears only from two strokes on.
    const bool list = strikes.size() > 1;
    heading_->setVisible(list);
    chipRow_->setVisible(list);
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        QLabel* chip = chips_[i];
        // Chips past the number of strokes hide: with 3 strokes, chips 0 to 2 show and chips 3 to
        // 7 hide.
        chip->setVisible(list && i < strikes.size());
        // isVisibleTo(this) checks the chip's own flag and the chip row's, not whether the view is
        // on screen, so every hidden chip skips the svara work.
        if (!chip->isVisibleTo(this))
            continue;
        const SvaraPosition svara = svaraPosition(strikes[i], sa);
        // The chip shows the svara's short form followed by whole signed cents, so a stroke 3.4
        // cents above its svara ends in "+3".
        const QString text = QString::fromUtf8(svaraTable[static_cast<std::size_t>(svara.index)].shortForm) +
                             tuner::signedCents(svara.cents);
        // Only Sa itself, index 0, can count as even: at -8 or +8 cents a stroke is even, but at
        // 8.1 it is not.
        const bool even = svara.index == 0 && std::abs(svara.cents) <= tuner::evenStrikeCents;
        // The text and description are compared first, so an unchanged chip is left alone.
        if (chip->text() != text)
            chip->setText(text);
        // A chip is named for its place; what it shows, and whether it is even, is read as its
        // description.
        const QString spoken = even ? text + ", even" : text;
        if (chip->accessibleDescription() != spoken)
            chip->setAccessibleDescription(spoken);
        theme::setStyleFlag(chip, "even", even);
    }
}
