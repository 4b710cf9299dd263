#include "app/metronome/tempo_card.h"

#include "app/controls/card.h"
#include "app/controls/choice_button.h"
#include "app/controls/flow_layout.h"
#include "app/controls/play_button.h"
#include "app/metronome/beat_tempo.h"
#include "app/widgets/note_symbol.h"
#include "app/widgets/tempo_control.h"
#include "app/widgets/tempo_text.h"
#include "app/context/app_context.h"
#include "app/context/screen_id.h"
#include "app/controls/theme.h"
#include "rhythm/tap_tempo.h"
#include "rhythm/tempo.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int tapsKept = 8;
constexpr int sliderMin = 20;
constexpr int sliderMax = 400;
constexpr double fineStep = 1;
constexpr double coarseStep = 5;

} // namespace

TempoCard::TempoCard(AppContext& context, Change change, std::function<void()> togglePlay, QWidget* parent)
    : Card({}, parent), context_(context), change_(std::move(change))
{
    clock_.start();
    QVBoxLayout* body = this->body();
    body->setSpacing(16);
    body->addWidget(makeDisplay());
    body->addWidget(makeMarkings());
    body->addSpacing(4);
    body->addWidget(makeActions(std::move(togglePlay)));
    refresh();
}

QWidget* TempoCard::makeDisplay()
{
    tempo_ = new TempoControl({{fineStep, coarseStep}, sliderMin, sliderMax}, [this](double bpm) { setBpm(bpm); },
                              this);
    noteLine_ = new QLabel(tempo_);
    noteLine_->setAlignment(Qt::AlignHCenter);
    noteLine_->setObjectName("noteLine");
    beatLine_ = new QLabel(tempo_);
    beatLine_->setAlignment(Qt::AlignHCenter);
    beatLine_->setObjectName("beatLine");
    // The line is kept free when empty, so the card does not jump when it appears.
    beatLine_->setMinimumHeight(beatLine_->fontMetrics().height() + 2);
    tempo_->captions()->addWidget(noteLine_);
    tempo_->captions()->addWidget(beatLine_);
    return tempo_;
}

QWidget* TempoCard::makeMarkings()
{
    auto* row = new QWidget(this);
    row->setAccessibleName("Tempo markings");
    auto* layout = new FlowLayout(row, 8, Qt::AlignHCenter);
    for (const TempoMark& mark : tempoMarks()) {
        auto* button = new ChoiceButton(QString::fromStdString(mark.marking), [this, markBpm = mark.bpm] {
            const Settings& settings = context_.settings();
            setBpm(bpmForMarking(settings.rhythm, settings.bpm, markBpm));
            refresh();
        }, row);
        button->setObjectName("marking");
        button->setAccessibleName(QString::fromStdString(mark.marking));
        button->setToolTip(QString::fromStdString(mark.marking) + ", beat " + tempoText(mark.bpm) + " bpm");
        layout->addWidget(button);
        markings_.push_back(button);
    }
    return row;
}

QWidget* TempoCard::makeActions(std::function<void()> togglePlay)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* tapButton = new QPushButton("Tap", row);
    tapButton->setToolTip("Tap tempo (T)");
    auto* saveButton = new QPushButton("Save as song", row);
    saveButton->setToolTip("Save these settings as a song map");
    for (QPushButton* button : {tapButton, saveButton}) {
        button->setAccessibleName(button->text());
        button->setFixedHeight(44);
        // Both grow to the same width, so the start button stays in the middle; on the
        // narrowest windows they give way down to their texts.
        button->setMaximumWidth(144);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        button->setObjectName("bigAction");
    }
    connect(tapButton, &QPushButton::clicked, this, &TempoCard::tap);
    connect(saveButton, &QPushButton::clicked, this, &TempoCard::saveAsSong);
    playButton_ = new PlayButton(std::move(togglePlay), PlayButton::Size::Big, row);

    layout->setAlignment(Qt::AlignHCenter);
    layout->addWidget(tapButton, 1);
    layout->addWidget(playButton_);
    layout->addWidget(saveButton, 1);
    return row;
}

void TempoCard::refresh()
{
    const Settings& settings = context_.settings();
    const QString bpm = tempoText(settings.bpm);
    tempo_->setBpm(settings.bpm);
    const double beat = beatTempo(settings.rhythm, settings.bpm);
    const QString term = QString::fromStdString(tempoTerm(beat));
    noteLine_->setText(noteSymbol(settings.rhythm.den) + " = " + bpm + QString::fromUtf8(" · ") + term);
    beatLine_->setText(beat != settings.bpm ? QString::fromUtf8("beat ≈ ") + tempoText(beat) + " bpm" : QString());
    for (ChoiceButton* button : markings_)
        button->setSelected(button->text() == term);
    const auto& playing = context_.playing();
    playButton_->setPlaying(playing && playing->source == PlaySource::Metronome);
}

void TempoCard::setBpm(double bpm)
{
    const double clamped = clampBpm(bpm);
    if (clamped != context_.settings().bpm)
        change_({.bpm = clamped});
}

void TempoCard::tap()
{
    taps_.push_back(static_cast<double>(clock_.elapsed()));
    if (taps_.size() > tapsKept)
        taps_.erase(taps_.begin(), taps_.end() - tapsKept);
    if (const auto tempo = tapTempo(taps_))
        setBpm(*tempo);
}

void TempoCard::saveAsSong()
{
    const Settings& settings = context_.settings();
    bool accepted = false;
    const QString suggestion = QString::fromStdString(settings.rhythm.name) + " at " + tempoText(settings.bpm);
    const QString name = QInputDialog::getText(window(), "Save as song", "Name for the new song map",
                                               QLineEdit::Normal, suggestion, &accepted);
    if (!accepted || name.trimmed().isEmpty())
        return;
    Song song;
    song.id = newId();
    song.name = name.toStdString();
    song.countInBars = settings.countInBars;
    song.loop = false;
    song.automation = settings.automation;
    song.sections.push_back(Section{.id = newId(), .name = "Section 1", .rhythm = settings.rhythm,
                                    .bpm = settings.bpm, .bpmEnd = std::nullopt, .bars = 8});
    std::vector<Song> songs = context_.songs();
    songs.push_back(std::move(song));
    context_.setSongs(std::move(songs));
    context_.setSettings({.tab = screenText(ScreenId::Songs)});
}

void TempoCard::setNarrow(bool narrow)
{
    Card::setNarrow(narrow);
    tempo_->setNarrow(narrow);
}
