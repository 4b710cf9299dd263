#include "app/tala/tala_screen.h"

#include "app/context/app_context.h"
#include "app/controls/reading_order.h"
#include "app/controls/theme.h"
#include "app/tala/beat_sound_panel.h"
#include "app/tala/carnatic_card.h"
#include "app/tala/drone_panel.h"
#include "app/tala/hindustani_card.h"
#include "app/tala/levels_panel.h"
#include "app/tala/song_map_panel.h"
#include "app/tala/tala_guide.h"
#include "app/tala/tala_header.h"
#include "app/tala/tala_tempo_card.h"
#include "audio/engine/audio_engine.h"
#include "library/tala_settings_json.h"

#include <QBoxLayout>
#include <QTimer>

namespace {

constexpr int sideColumnWidth = 340;

} // namespace

TalaScreen::TalaScreen(AppContext& context, QWidget* parent)
    : Screen(parent),
      context_(context),
      settings_(loadTalaSettings(context.store())),
      rhythm_(rhythmFromTalaSettings(settings_))
{
    auto onChange = [this](const TalaSettings& settings) { change(settings); };
    header_ = new TalaHeader(
        settings_, rhythm_, onChange, [this] { togglePlay(); }, this);
    tempo_ = new TalaTempoCard(settings_, onChange, this);
    guide_ = new TalaGuide(settings_, onChange, this);
    carnatic_ = new CarnaticCard(settings_, onChange, this);
    hindustani_ = new HindustaniCard(settings_, onChange, this);
    beatSound_ = new BeatSoundPanel(context_, this);
    drone_ = new DronePanel(context_, this);
    levels_ = new LevelsPanel(context_, this);
    songMap_ = new SongMapPanel(context_, onChange, this);

    main_ = new QWidget(this);
    auto* mainLayout = new QVBoxLayout(main_);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(16);
    for (QWidget* card : std::initializer_list<QWidget*>{header_, tempo_, guide_})
        mainLayout->addWidget(card);
    mainLayout->addStretch(1);

    side_ = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side_);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(16);
    for (QWidget* card : std::initializer_list<QWidget*>{carnatic_, hindustani_, beatSound_, drone_, levels_, songMap_})
        sideLayout->addWidget(card);
    sideLayout->addStretch(1);

    columns_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(16);
    columns_->addWidget(main_, 1);
    columns_->addWidget(side_, 0);

    connect(&context_, &AppContext::settingsChanged, this, &TalaScreen::refresh);
    connect(&context_, &AppContext::playingChanged, this, &TalaScreen::refresh);
    connect(&context_, &AppContext::nowChanged, this, [this] {
        if (talaPlaying())
            header_->showNow(context_.now());
    });
    // Coming back to a tala that plays on: the engine gets the song of the settings as stored.
    if (talaPlaying())
        context_.engine().update(liveSong(rhythm_, settings_.bpm));
    saveTalaSettings(context_.store(), settings_);
    refresh();
}

bool TalaScreen::talaPlaying() const
{
    const auto& playing = context_.playing();
    return playing && playing->source == PlaySource::Tala;
}

void TalaScreen::togglePlay()
{
    if (talaPlaying())
        context_.stop();
    else
        context_.play(liveSong(rhythm_, settings_.bpm), NowPlaying{.source = PlaySource::Tala});
}

void TalaScreen::change(const TalaSettings& settings)
{
    settings_ = settings;
    rhythm_ = rhythmFromTalaSettings(settings_);
    if (talaPlaying())
        context_.engine().update(liveSong(rhythm_, settings_.bpm));
    saveTalaSettings(context_.store(), settings_);
    refresh();
}

void TalaScreen::refresh()
{
    const bool playing = talaPlaying();
    header_->show(settings_, rhythm_, playing);
    if (playing)
        header_->showNow(context_.now());
    tempo_->show(settings_);
    guide_->show(settings_);
    const bool hindustani = isHindustani(settings_);
    carnatic_->setVisible(!hindustani);
    hindustani_->setVisible(hindustani);
    if (hindustani)
        hindustani_->show(settings_);
    else
        carnatic_->show(settings_);
    beatSound_->show(settings_.family);
    drone_->show(settings_.family, playing);
    levels_->show(settings_.family);
    songMap_->show(settings_, rhythm_);
    orderTabsSoon();
}

void TalaScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
    orderTabsSoon();
}

void TalaScreen::orderTabsSoon()
{
    if (tabOrderDue_)
        return;
    tabOrderDue_ = true;
    QTimer::singleShot(0, this, [this] {
        tabOrderDue_ = false;
        setTabOrderAsRead({main_, side_});
    });
}

void TalaScreen::applyWidth()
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
    for (Card* card : std::initializer_list<Card*>{header_, tempo_, guide_, carnatic_, hindustani_, beatSound_, drone_,
                                                   levels_, songMap_})
        card->setNarrow(narrow);
}
