/*
 * Builds the Tala screen's top card and the summary line it shows. show() refreshes every part
 * from the settings, the rhythm and the playing state. showNow() moves the beat grid's position
 * and, while playing, puts the current bol in the syllable display. The syllable display sits in a
 * fixed-height box without a layout, and an event filter sizes it to that box. Its placeholder
 * look is driven by the playing_ flag and a dynamic property that is restyled when it changes.
 */
#include "app/tala/tala_header.h"

#include "app/tala/syllable_display.h"

#include "app/controls/play_button.h"
#include "app/controls/segmented_choice.h"
#include "app/widgets/beat_grid.h"
#include "audio/engine/audio_engine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString placeholder = "bols appear here while it plays";

// Qt applies style sheet rules that depend on dynamic properties only on polish, so a changed
// property needs this unpolish and polish.
void restyle(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

QString talaSummary(const TalaSettings& settings, const Rhythm& rhythm)
{
    const int units = barUnits(rhythm);
    const bool hindustani = isHindustani(settings);
    const bool suladi = !hindustani && chosenChapu(settings) == nullptr;
    // Only a sulādi tāḷa divides by kaḷai, at least 1; for example, 16 units at kaḷai 2 show as 8
    // akṣaras. Cāpu tāḷas and tāls use the units as they are.
    const int count = suladi ? units / std::max(1, settings.kalai) : units;
    QString text = QString::number(count) + (hindustani ? " mātrās" : " akṣaras");
    // The parts are joined by no-break spaces inside, so a part never breaks across lines.
    QStringList parts{text};
    if (suladi) {
        for (const Nadai& nadai : nadais())
            if (nadai.n == settings.nadai)
                parts << QString::fromStdString(nadai.name) + " (" + QString::number(nadai.n) + " per akṣara)";
    } else if (hindustani)
        parts << QString::fromStdString(chosenTaal(settings).laya);
    // The cycle length uses the units, not the count: for example, 8 units at 70 bpm give 8 × 60 /
    // 70 ≈ 6.9 s.
    parts << "one cycle " + QString::number(units * 60.0 / settings.bpm, 'f', 1) + " s";
    for (QString& part : parts)
        part.replace(' ', QChar::Nbsp);
    return parts.join(" · ");
}

TalaHeader::TalaHeader(const TalaSettings& settings, const Rhythm& rhythm, TalaChange onChange,
                       std::function<void()> togglePlay, QWidget* parent)
    : Card({}, parent), settings_(settings)
{
    family_ = new SegmentedChoice(
        {{rhythmFamily::carnatic, "Carnatic", {}}, {rhythmFamily::hindustani, "Hindustani", {}}},
        [this, onChange](const std::string& family) {
            TalaSettings next = settings_;
            next.family = family;
            // Switching family also resets the tempo, to 80 for Hindustani or 70 for Carnatic.
            next.bpm = family == rhythmFamily::hindustani ? 80 : 70;
            onChange(next);
        },
        SegmentedChoice::Size::Medium, this);
    family_->setAccessibleName("Family");
    play_ = new PlayButton(std::move(togglePlay), PlayButton::Size::Normal, this);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(family_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(play_, 0, Qt::AlignVCenter);
    body()->addLayout(row);
    body()->addSpacing(16);

    heading_ = new QLabel(this);
    heading_->setObjectName("talaHeading");
    heading_->setAccessibleName("Tala");
    heading_->setWordWrap(true);
    body()->addWidget(heading_);
    summary_ = new QLabel(this);
    summary_->setObjectName("talaSummary");
    summary_->setAccessibleName("Summary");
    summary_->setWordWrap(true);
    // This spacing plus the layout's own spacing brings the gap between heading and summary to 4
    // in total.
    body()->addSpacing(4 - body()->spacing());
    body()->addWidget(summary_);
    note_ = new QLabel(this);
    note_->setObjectName("hint");
    note_->setWordWrap(true);
    body()->addWidget(note_);

    grid_ = new BeatGrid(rhythm, {}, false, this);
    body()->addSpacing(8);
    body()->addWidget(grid_);

    // The syllable changes many times a second: it stands in a box without a layout, so a new
    // syllable repaints the syllable alone instead of laying out the whole page again.
    syllableBox_ = new QWidget(this);
    syllableBox_->setFixedHeight(144);
    syllableBox_->installEventFilter(this);
    syllable_ = new SyllableDisplay(syllableBox_);
    // The display starts in the placeholder style, matching playing_ starting false.
    syllable_->setProperty("placeholder", true);
    body()->addWidget(syllableBox_);
    show(settings, rhythm, false);
}

void TalaHeader::show(const TalaSettings& settings, const Rhythm& rhythm, bool playing)
{
    settings_ = settings;
    family_->setValue(settings.family);
    play_->setPlaying(playing);
    heading_->setText(QString::fromStdString(rhythm.name));
    summary_->setText(talaSummary(settings, rhythm));
    const std::optional<std::string>& note = chosenTaal(settings).note;
    note_->setText(isHindustani(settings) && note ? QString::fromStdString(*note) : QString());
    note_->setVisible(!note_->text().isEmpty());
    grid_->setRhythm(rhythm);
    grid_->setActive(playing);
    // Only a change of playing state flips the placeholder property and pays for a restyle. While
    // stopped, the placeholder text is simply set again, which does nothing when it is already
    // shown.
    if (playing_ != playing) {
        playing_ = playing;
        syllable_->setText(playing ? QString() : placeholder);
        syllable_->setProperty("placeholder", !playing);
        restyle(syllable_);
    } else if (!playing)
        syllable_->setText(placeholder);
}

void TalaHeader::showNow(const NowSnapshot& now)
{
    grid_->setNow(now.beat, now.tick);
    if (!playing_)
        return;
    const QString bol =
        now.bol && now.bol->bol && *now.bol->bol != "-" ? QString::fromStdString(*now.bol->bol) : QString();
    if (syllable_->text() != bol)
        syllable_->setText(bol);
}

bool TalaHeader::eventFilter(QObject* watched, QEvent* event)
{
    // With no layout in the box, this is what keeps the display filling the box when the box
    // resizes.
    if (watched == syllableBox_ && event->type() == QEvent::Resize)
        syllable_->setGeometry(syllableBox_->rect());
    return Card::eventFilter(watched, event);
}

void TalaHeader::setNarrow(bool narrow)
{
    Card::setNarrow(narrow);
    // The box's fixed height shrinks from 144 to 112 on a narrow window. The heading and syllable
    // pick up their narrow styles through the restyled property.
    syllableBox_->setFixedHeight(narrow ? 112 : 144);
    for (QWidget* widget : std::initializer_list<QWidget*>{heading_, syllable_}) {
        widget->setProperty("narrow", narrow);
        restyle(widget);
    }
}
