/*
 * Builds the tempo card and sends every tempo request through setBpm: the tempo control, the
 * markings, Tap and the screen's keys. setBpm clamps the value and sends a patch only when the
 * tempo changes. refresh redraws from the settings: the note value's tempo with its term, the beat
 * tempo when it differs, and the selected marking. The action row is placed by hand on each resize
 * through the event filter. Save as song copies the current settings into a new one-section song
 * and switches to the Songs tab.
 */
#include "app/metronome/tempo_card.h"

#include "app/context/app_context.h"
#include "app/context/screen_id.h"
#include "app/controls/card.h"
#include "app/controls/choice_button.h"
#include "app/controls/flow_layout.h"
#include "app/controls/play_button.h"
#include "app/controls/theme.h"
#include "app/metronome/beat_tempo.h"
#include "app/widgets/note_symbol.h"
#include "app/widgets/tempo_control.h"
#include "app/widgets/tempo_text.h"
#include "rhythm/tap_tempo.h"
#include "rhythm/tempo.h"

#include <QAccessible>
#include <QGridLayout>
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

// Only the latest eight tap times are kept, so the estimate follows the recent taps.
constexpr int tapsKept = 8;
constexpr int sliderMin = 20;
constexpr int sliderMax = 400;
constexpr double fineStep = 1;
constexpr int sideButtonWidth = 144;
constexpr int actionHeight = 44;
constexpr int actionGap = 12;
constexpr double coarseStep = 5;

} // namespace

TempoCard::TempoCard(AppContext& context, Change change, std::function<void()> togglePlay, QWidget* parent)
    : Card({}, parent), context_(context), change_(std::move(change))
{
    // Tap times are the milliseconds elapsed since this start.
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
    tempo_ = new TempoControl(
        {{fineStep, coarseStep}, sliderMin, sliderMax}, [this](double bpm) { setBpm(bpm); }, this);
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
        auto* button = new ChoiceButton(
            QString::fromStdString(mark.marking),
            [this, markBpm = mark.bpm] {
                const Settings& settings = context_.settings();
                // The marking's tempo is turned into a stored tempo using the current rhythm and
                // tempo, then clamped by setBpm.
                setBpm(bpmForMarking(settings.rhythm, settings.bpm, markBpm));
                // Runs even when setBpm sent nothing because the tempo was already equal, so the
                // selection marks are set back to the marking that matches the term.
                refresh();
            },
            row);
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
    // Placed by hand (see placeActions): the start button in the middle, Tap and Save as song
    // 144 px wide at its sides where there is room, giving way to their texts where there is not.
    actions_ = new QWidget(this);
    auto* tapButton = new QPushButton("Tap", actions_);
    tapButton->setToolTip("Tap tempo (T)");
    auto* saveButton = new QPushButton("Save as song", actions_);
    saveButton->setToolTip("Save these settings as a song map");
    for (QPushButton* button : {tapButton, saveButton}) {
        button->setAccessibleName(button->text());
        button->setCursor(Qt::PointingHandCursor);
        button->setObjectName("bigAction");
        // Polished now so the style sheet's sizes apply before minimumSizeHint is read below.
        button->ensurePolished();
    }
    connect(tapButton, &QPushButton::clicked, this, &TempoCard::tap);
    connect(saveButton, &QPushButton::clicked, this, &TempoCard::saveAsSong);
    playButton_ = new PlayButton(std::move(togglePlay), PlayButton::Size::Big, actions_);
    sideButtons_ = {tapButton, saveButton};
    actions_->setFixedHeight(playButton_->height());
    // The row is never narrower than both texts, the start button and the two gaps, so
    // placeActions always has room for both texts.
    actions_->setMinimumWidth(tapButton->minimumSizeHint().width() + saveButton->minimumSizeHint().width() +
                              playButton_->width() + 2 * actionGap);
    // Resize events of the row reach eventFilter, which runs placeActions.
    actions_->installEventFilter(this);
    return actions_;
}

void TempoCard::placeActions()
{
    const int width = actions_->width();
    const int middle = playButton_->width();
    // Worked example: width 600 and a start button 80 wide give room 600 - 80 - 24 = 496. Save
    // gets min(144, 248) = 144, Tap gets 144, and left = (600 - 368) / 2 = 116. At width 300 with
    // a Save text of 110: room is 196, Save gets 110, Tap gets 86, and left is 0.
    const int room = width - middle - 2 * actionGap;
    QPushButton* tap = sideButtons_[0];
    QPushButton* save = sideButtons_[1];
    // The longer text needs more where both cannot have the same; the row is never narrower
    // than both texts need.
    const int saveWidth = std::max(save->minimumSizeHint().width(), std::min(sideButtonWidth, room / 2));
    // Tap is never wider than Save and takes what remains of the room.
    const int tapWidth = std::min(saveWidth, room - saveWidth);
    const int left = (width - tapWidth - middle - saveWidth - 2 * actionGap) / 2;
    // Centres the 44 px side buttons in a row as tall as the start button, which sits at the top.
    const int top = (actions_->height() - actionHeight) / 2;
    tap->setGeometry(left, top, tapWidth, actionHeight);
    playButton_->move(left + tapWidth + actionGap, 0);
    save->setGeometry(left + tapWidth + middle + 2 * actionGap, top, saveWidth, actionHeight);
}

bool TempoCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == actions_ && event->type() == QEvent::Resize)
        placeActions();
    return Card::eventFilter(watched, event);
}

void TempoCard::refresh()
{
    const Settings& settings = context_.settings();
    const QString bpm = tempoText(settings.bpm);
    tempo_->setBpm(settings.bpm);
    const double beat = beatTempo(settings.rhythm, settings.bpm);
    const QString term = QString::fromStdString(tempoTerm(beat));
    noteLine_->setText(noteSymbol(settings.rhythm.den) + " = " + bpm + QString::fromUtf8(" · ") + term);
    // Left empty when the beat tempo equals the stored tempo. The line's minimum height keeps the
    // space.
    beatLine_->setText(beat != settings.bpm ? QString::fromUtf8("beat ≈ ") + tempoText(beat) + " bpm" : QString());
    for (ChoiceButton* button : markings_)
        button->setSelected(button->text() == term);
    const auto& playing = context_.playing();
    playButton_->setPlaying(playing && playing->source == PlaySource::Metronome);
}

void TempoCard::setBpm(double bpm)
{
    const double clamped = clampBpm(bpm);
    // The equality check sends no patch for an unchanged tempo, for example a key press at the
    // clamp's limit.
    if (clamped != context_.settings().bpm)
        change_({.bpm = clamped});
}

void TempoCard::tap()
{
    taps_.push_back(static_cast<double>(clock_.elapsed()));
    // Keeps the last eight times. A ninth tap drops the oldest.
    if (taps_.size() > tapsKept)
        taps_.erase(taps_.begin(), taps_.end() - tapsKept);
    // When tapTempo gives no tempo, the tempo stays as it is.
    if (const auto tempo = tapTempo(taps_))
        setBpm(*tempo);
}

void TempoCard::saveAsSong()
{
    const Settings& settings = context_.settings();
    bool accepted = false;
    const QString suggestion = QString::fromStdString(settings.rhythm.name) + " at " + tempoText(settings.bpm);
    const QString name = QInputDialog::getText(window(), "Save as song", "Name for the new song map", QLineEdit::Normal,
                                               suggestion, &accepted);
    // A cancelled dialog or a name of only spaces saves nothing.
    if (!accepted || name.trimmed().isEmpty())
        return;
    Song song;
    song.id = newId();
    song.name = name.toStdString();
    song.countInBars = settings.countInBars;
    song.loop = false;
    song.automation = settings.automation;
    // One eight-bar section at a fixed tempo (no bpmEnd), in a song that does not loop.
    song.sections.push_back(Section{.id = newId(),
                                    .name = "Section 1",
                                    .rhythm = settings.rhythm,
                                    .bpm = settings.bpm,
                                    .bpmEnd = std::nullopt,
                                    .bars = 8});
    // The whole song list is copied, appended to and stored again.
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
