#include "app/songs/section_strip.h"

#include "app/context/app_context.h"
#include "app/controls/choice_button.h"
#include "app/controls/flow_layout.h"
#include "app/widgets/beat_grid.h"
#include "app/widgets/sound_tile.h"
#include "audio/engine/audio_engine.h"
#include "rhythm/round.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

QString sectionSummary(const Section& section)
{
    QString text = (section.bars > 0 ? QString::number(section.bars) : QString::fromUtf8("∞")) +
                   QString::fromUtf8(" bars · ") + QString::number(section.bpm);
    if (section.bpmEnd)
        text += QString::fromUtf8("→") + QString::number(*section.bpmEnd);
    return text;
}

SectionStrip::SectionStrip(AppContext& context, const Song& song, QWidget* parent)
    : QWidget(parent), context_(context), song_(song)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* buttons = new QWidget(this);
    buttonRow_ = new FlowLayout(buttons, 8);
    layout->addWidget(buttons);

    status_ = new QLabel(this);
    status_->setObjectName("stripStatus");
    layout->addWidget(status_);

    // The parts of the line wrap as whole words on a narrow window. Screen readers read each
    // label's text as its name, so what is heard now is what they say.
    live_ = new QWidget(this);
    auto* line = new FlowLayout(live_, 14);
    name_ = new QLabel(live_);
    name_->setObjectName("stripSection");
    bar_ = new QLabel(live_);
    bar_->setObjectName("stripBar");
    bpm_ = new QLabel(live_);
    bpm_->setObjectName("stripTempo");
    silent_ = new QLabel(QString::fromUtf8("silent — keep time!"), live_);
    silent_->setObjectName("silentTag");
    for (QLabel* label : {name_, bar_, bpm_, silent_})
        line->addWidget(label);
    layout->addWidget(live_);

    grid_ = new BeatGrid(Rhythm{}, {}, true);
    grid_->setActive(true);
    gridView_ = new QScrollArea(this);
    gridView_->setWidget(grid_);
    gridView_->setWidgetResizable(true);
    gridView_->setFrameShape(QFrame::NoFrame);
    gridView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridView_->setFocusPolicy(Qt::NoFocus);
    gridView_->viewport()->setAutoFillBackground(false);
    grid_->setAutoFillBackground(false);
    layout->addWidget(gridView_);

    makeButtons();
    connect(&context_, &AppContext::nowChanged, this, &SectionStrip::showNow);
    showNow();
}

void SectionStrip::setSong(const Song& song)
{
    const bool sameButtons = std::equal(
        song.sections.begin(), song.sections.end(), song_.sections.begin(), song_.sections.end(),
        [](const Section& a, const Section& b) { return a.name == b.name && sectionSummary(a) == sectionSummary(b); });
    song_ = song;
    if (!sameButtons)
        makeButtons();
    // The section's rhythm may have been edited; the grid rebuilds only when its columns change.
    const std::optional<int> index = current_;
    current_.reset();
    showSection(index);
    showNow();
}

void SectionStrip::makeButtons()
{
    // The old buttons may hold the click that brought this song: they go later, unseen now.
    for (ChoiceButton* button : buttons_) {
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    for (int i = 0; i < static_cast<int>(song_.sections.size()); ++i) {
        const Section& section = song_.sections[i];
        const QString summary = sectionSummary(section);
        ChoiceButton* button = soundTile(
            QString::fromStdString(section.name), summary, [this, i] { context_.engine().jumpTo(i); },
            buttonRow_->parentWidget());
        button->setToolTip("Jump to this section");
        button->setAccessibleDescription(summary);
        // A tile is as wide as its two lines, whatever row it stands in, and no taller: a long
        // song's rows of tiles leave room for the bar being played.
        button->setMinimumSize(button->layout()->sizeHint());
        selectTile(button, current_ == i);
        buttonRow_->addWidget(button);
        button->show();
        buttons_.push_back(button);
    }
}

void SectionStrip::showNow()
{
    const NowSnapshot& now = context_.now();
    const std::optional<PlayEvent>& beat = now.beat;
    std::optional<int> index;
    if (beat && beat->section >= 0 && beat->section < static_cast<int>(song_.sections.size()))
        index = beat->section;
    showSection(index);

    const bool countIn = beat && beat->kind == EventKind::Count;
    status_->setVisible(!index);
    live_->setVisible(index.has_value());
    gridView_->setVisible(index.has_value());
    status_->setText(countIn ? QString::fromUtf8("Count-in…") : QStringLiteral("Stopped"));
    if (status_->property("countIn").toBool() != countIn) {
        status_->setProperty("countIn", countIn);
        status_->style()->unpolish(status_);
        status_->style()->polish(status_);
    }
    if (!index)
        return;
    const Section& section = song_.sections[*index];
    bar_->setText("bar " + QString::number(beat->bar + 1) +
                  (section.bars > 0 ? " / " + QString::number(section.bars) : QString()));
    bpm_->setText(QString::number(roundHalfUp(beat->bpm)) + " bpm");
    silent_->setVisible(beat->muted);
    grid_->setNow(now.beat, now.tick);
    fitGrid();
}

void SectionStrip::showSection(std::optional<int> index)
{
    if (index == current_)
        return;
    for (const std::optional<int>& i : {current_, index})
        if (i && *i < static_cast<int>(buttons_.size()))
            selectTile(buttons_[*i], i == index);
    current_ = index;
    if (!index)
        return;
    const Section& section = song_.sections[*index];
    name_->setText(QString::fromStdString(section.name));
    grid_->setRhythm(section.rhythm);
}

void SectionStrip::fitGrid()
{
    // The grid keeps its beats in one row; the view scrolls sideways when they do not fit. Its
    // size is known only once it is shown, so it is looked at with each snapshot (unchanged, it
    // costs nothing).
    const QSize row = grid_->sizeHint();
    const int height = row.height() + gridView_->horizontalScrollBar()->sizeHint().height();
    if (grid_->minimumWidth() != row.width())
        grid_->setMinimumWidth(row.width());
    if (gridView_->minimumHeight() != height)
        gridView_->setFixedHeight(height);
}
