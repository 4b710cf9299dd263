#include "app/metronome/metronome_screen.h"

#include "app/context/app_context.h"
#include "app/controls/card.h"
#include "app/controls/reading_order.h"
#include "app/controls/theme.h"
#include "app/metronome/automation_panel.h"
#include "app/metronome/meter_card.h"
#include "app/metronome/sound_card.h"
#include "app/metronome/tempo_card.h"
#include "app/widgets/beat_grid.h"
#include "audio/engine/audio_engine.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int sideColumnWidth = 340;

} // namespace

MetronomeScreen::MetronomeScreen(AppContext& context, QWidget* parent) : Screen(parent), context_(context)
{
    auto changeSettings = [this](const SettingsPatch& patch) { change(patch); };
    tempo_ = new TempoCard(
        context_, changeSettings, [this] { togglePlay(); }, this);
    makeGridCard();
    meter_ = new MeterCard(context_, changeSettings, this);
    sound_ = new SoundCard(context_, this);
    const Settings& settings = context_.settings();
    automation_ = new AutomationPanel(
        settings.automation,
        [this](const AutomationPatch& patch) {
            change({.automation = patched(context_.settings().automation, patch)});
        },
        settings.countInBars, [this](int bars) { change({.countInBars = bars}); }, this);
    keyNote_ = new QLabel(QString::fromUtf8("Keys: Space start/stop · ↑↓ tempo (Shift ±5) · T tap"), this);
    keyNote_->setObjectName("note");
    keyNote_->setWordWrap(true);

    main_ = new QWidget(this);
    auto* mainLayout = new QVBoxLayout(main_);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(16);
    mainLayout->addWidget(tempo_);
    mainLayout->addWidget(gridCard_);
    mainLayout->addWidget(meter_);
    mainLayout->addStretch(1);

    side_ = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side_);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(16);
    sideLayout->addWidget(sound_);
    sideLayout->addWidget(automation_);
    sideLayout->addWidget(keyNote_);
    sideLayout->addStretch(1);

    columns_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(16);
    columns_->addWidget(main_, 1);
    columns_->addWidget(side_, 0);

    connect(&context_, &AppContext::settingsChanged, this, &MetronomeScreen::refresh);
    connect(&context_, &AppContext::playingChanged, this, &MetronomeScreen::refresh);
    connect(&context_, &AppContext::nowChanged, this, &MetronomeScreen::showNow);
    refresh();
}

QWidget* MetronomeScreen::makeGridCard()
{
    gridCard_ = new Card({}, this);
    grid_ = new BeatGrid(
        context_.settings().rhythm, [this](const Rhythm& rhythm) { change({.rhythm = rhythm}); }, false, gridCard_);
    // The beats wrap onto further rows, so a bar of any length fits the card.
    gridCard_->body()->addWidget(grid_);
    auto* hint = new QLabel("Tap a beat to change its accent (strong \u2192 normal \u2192 soft \u2192 silent). "
                            "Tap a dot to rest or accent a subdivision.",
                            gridCard_);
    hint->setObjectName("gridHint");
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    gridCard_->body()->addWidget(hint);
    return gridCard_;
}

bool MetronomeScreen::metronomePlaying() const
{
    const auto& playing = context_.playing();
    return playing && playing->source == PlaySource::Metronome;
}

void MetronomeScreen::togglePlay()
{
    if (metronomePlaying()) {
        context_.stop();
        return;
    }
    const Settings& settings = context_.settings();
    context_.play(liveSong(settings.rhythm, settings.bpm, settings.automation, settings.countInBars),
                  NowPlaying{.source = PlaySource::Metronome});
}

void MetronomeScreen::change(const SettingsPatch& patch)
{
    context_.setSettings(patch);
    if (metronomePlaying()) {
        const Settings& settings = context_.settings();
        context_.engine().update(liveSong(settings.rhythm, settings.bpm, settings.automation, settings.countInBars));
    }
}

void MetronomeScreen::refresh()
{
    const Settings& settings = context_.settings();
    tempo_->refresh();
    meter_->refresh();
    sound_->refresh();
    automation_->setAutomation(settings.automation);
    automation_->setCountInBars(settings.countInBars);
    grid_->setRhythm(settings.rhythm);
    grid_->setActive(metronomePlaying());
    showNow();
    orderTabsSoon();
}

void MetronomeScreen::showNow()
{
    const NowSnapshot& now = context_.now();
    grid_->setNow(now.beat, now.tick);
}

bool MetronomeScreen::takeKey(const QKeyEvent& key)
{
    const double step = key.modifiers() & Qt::ShiftModifier ? 5 : 1;
    switch (key.key()) {
    case Qt::Key_Space:
        if (!key.isAutoRepeat())
            togglePlay();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Right:
        tempo_->setBpm(context_.settings().bpm + step);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Left:
        tempo_->setBpm(context_.settings().bpm - step);
        return true;
    case Qt::Key_T:
        if (!key.isAutoRepeat())
            tempo_->tap();
        return true;
    default:
        return false;
    }
}

void MetronomeScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
    orderTabsSoon();
}

void MetronomeScreen::orderTabsSoon()
{
    // Once the layout has placed what changed; many changes in a row order the tabs once.
    if (tabOrderDue_)
        return;
    tabOrderDue_ = true;
    QTimer::singleShot(0, this, [this] {
        tabOrderDue_ = false;
        setTabOrderAsRead({main_, side_});
    });
}

void MetronomeScreen::applyWidth()
{
    const int windowWidth = window()->width();
    const bool twoColumns = windowWidth >= theme::twoColumnWidth;
    const bool narrow = windowWidth < theme::wideWidth;
    const int shape = (twoColumns ? 2 : 0) + (narrow ? 1 : 0);
    if (shape == layoutShape_)
        return;
    layoutShape_ = shape;
    columns_->setDirection(twoColumns ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (twoColumns)
        side_->setFixedWidth(sideColumnWidth);
    else {
        side_->setMinimumWidth(0);
        side_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    tempo_->setNarrow(narrow);
    meter_->setNarrow(narrow);
    sound_->setNarrow(narrow);
    gridCard_->setNarrow(narrow);
    automation_->setNarrow(narrow);
}
