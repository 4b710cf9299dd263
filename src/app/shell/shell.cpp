/*
 * Builds the main window: a header with logo, name, stop button and wide-window tabs, a notice
 * band, and a scrolling page column holding the output status, the current screen, a footer and
 * bottom room. A bottom bar and the flash layer float over it all outside any layout, placed by
 * applyWidth. The shell owns the state and reacts to its signals: a settings change swaps the
 * screen when the tab text differs, now-snapshots drive the flash. Focus and page-range changes
 * keep the focused control scrolled into view.
 */
#include "app/shell/shell.h"

#include "app/context/screen.h"
#include "app/controls/backdrop.h"
#include "app/controls/paint_areas.h"
#include "app/controls/reduced_motion.h"
#include "app/controls/theme.h"
#include "app/shell/flash_overlay.h"
#include "app/shell/identity.h"
#include "app/shell/navigation.h"
#include "app/shell/notice_banner.h"
#include "app/shell/screens.h"
#include "app/shell/wheel_guard.h"
#include "app/shell/window_keys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Each value is the room under the footer including the column's 16-pixel bottom margin, which
// applyWidth subtracts.
constexpr int wideBottomSpace = 40;
constexpr int narrowBottomSpace = 96; // room for the bottom bar, so that it hides nothing
constexpr int bottomBarHeight = 64;

// The logo is clipped to corners of radius 10, so the picture's own corners are cut away.
QPixmap logoImage(int size, qreal ratio)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corner;
    corner.addRoundedRect(QRectF(0, 0, size, size), 10, 10);
    painter.setClipPath(corner);
    QSvgRenderer(QStringLiteral(":/logo.svg")).render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

QString footerText()
{
    return QString::fromUtf8("Taktra %1 · no account, no ads · everything stays on this device")
        .arg(QString::fromUtf8(identity::version));
}

} // namespace

Shell::Shell(KeyValueStore& store, AudioEngine::ContextFactory openContext, int intervalMs, QWidget* parent)
    : QWidget(parent), state_(store, std::move(openContext), intervalMs)
{
    reducedMotion::watch(this);
    // The background covers every pixel: nothing under the shell is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    backdrop::own(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    auto* notices = new NoticeBanner(this);
    layout->addWidget(notices);
    layout->addWidget(makePage(), 1);

    // Choosing a cell only writes the tab setting; the screen changes when settingsChanged comes
    // back and showScreen runs.
    bottomBar_ = new ScreenTabs(
        true, [this](ScreenId id) { state_.setSettings({.tab = screenText(id)}); }, this);
    flash_ = new FlashOverlay(this);
    // Tab scrolls the page to the control it reaches, once that control has focus; a page that
    // grows or shrinks around the focused control (a longer tāḷa loaded from the guide below the
    // grid) scrolls to keep it in view.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // Deferred one turn so the scroll happens after focus has settled; the in-view flag is
        // then recorded for later range changes.
        QTimer::singleShot(0, this, [this] {
            keepFocusInView();
            focusWasInView_ = focusInView();
        });
    });
    // The screen is read through a function at each use, since showScreen replaces it.
    new WindowKeys(this, [this] { return screen_; });
    new WheelGuard(this);

    connect(&state_, &AppContext::settingsChanged, this, [this] {
        // shownTab_ keeps the screen from being rebuilt on changes that leave the tab alone.
        if (state_.settings().tab != shownTab_)
            showScreen();
        showStopButton();
        // Turning the flash off clears a flash already showing, without waiting for the next
        // snapshot.
        if (!state_.settings().mix.flash)
            flash_->clear();
    });
    connect(&state_, &AppContext::playingChanged, this, &Shell::showStopButton);
    connect(&state_, &AppContext::nowChanged, this, &Shell::flashOnTheOne);
    // Using the band as the context object ends the connection when the band is destroyed.
    connect(&state_, &AppState::noticesChanged, notices, [this, notices] { notices->showNotices(state_.notices()); });
    notices->showNotices(state_.notices());
    connect(&state_, &AppContext::outputStatusChanged, this, &Shell::showOutputStatus);

    // The signals report only changes, so the starting screen, stop button, output status and
    // layout are shown here once.
    showScreen();
    showStopButton();
    showOutputStatus();
    applyWidth();
}

Shell::~Shell()
{
    // The screen goes first: it still talks to the state while it is taken down.
    delete screen_;
    screen_ = nullptr;
}

QWidget* Shell::makeHeader()
{
    header_ = new QWidget(this);
    header_->setObjectName("header");
    // Lets the style sheet paint the header's background.
    header_->setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QHBoxLayout(header_);
    outer->setContentsMargins(0, 0, 0, 0);
    headerRow_ = new QWidget(header_);
    // Capped at the content width plus 48, the 24-pixel side margins of a wide window, so the
    // header lines up with the page column.
    headerRow_->setMaximumWidth(theme::contentWidth + 48);
    outer->addWidget(headerRow_);

    auto* row = new QHBoxLayout(headerRow_);
    row->setSpacing(12);
    auto* logo = new QLabel(headerRow_);
    logo->setPixmap(logoImage(36, devicePixelRatioF()));
    logo->setFixedSize(36, 36);
    logo->setAccessibleName("Taktra logo");
    auto* name = new QLabel(QString::fromUtf8(identity::productName), headerRow_);
    name->setObjectName("productName");
    row->addWidget(logo);
    row->addWidget(name);
    row->addStretch(1);

    stopButton_ = new QPushButton(headerRow_);
    stopButton_->setObjectName("headerStop");
    stopButton_->setToolTip("Stop what is playing");
    stopButton_->setCursor(Qt::PointingHandCursor);
    connect(stopButton_, &QPushButton::clicked, this, [this] { state_.stop(); });
    row->addWidget(stopButton_);

    headerTabs_ = new ScreenTabs(
        false, [this](ScreenId id) { state_.setSettings({.tab = screenText(id)}); }, headerRow_);
    row->addWidget(headerTabs_);
    return header_;
}

QWidget* Shell::makePage()
{
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Viewport and page stay unfilled so the backdrop painted by the shell shows through.
    scroll_->viewport()->setAutoFillBackground(false);

    auto* page = new QWidget;
    page->setObjectName("page");
    page->setAutoFillBackground(false);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    column_ = new QWidget(page);
    column_->setMaximumWidth(theme::contentWidth + 48);
    pageLayout->addWidget(column_);

    auto* columnLayout = new QVBoxLayout(column_);
    columnLayout->setSpacing(24);
    // Why nothing can sound, when nothing can.
    outputStatus_ = new QLabel(column_);
    outputStatus_->setObjectName("outputStatus");
    outputStatus_->setAccessibleName("Audio output status");
    outputStatus_->setWordWrap(true);
    outputStatus_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::red.name()));
    columnLayout->addWidget(outputStatus_);
    // The screen's place comes before the footer, so screen readers read it first.
    auto* screenPlace = new QWidget(column_);
    screenSlot_ = new QVBoxLayout(screenPlace);
    screenSlot_->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(screenPlace);
    columnLayout->addStretch(1);
    auto* footer = new QLabel(footerText(), column_);
    footer->setObjectName("footer");
    footer->setAlignment(Qt::AlignHCenter);
    footer->setWordWrap(true);
    columnLayout->addWidget(footer);
    bottomSpace_ = new QWidget(column_);
    columnLayout->addWidget(bottomSpace_);

    scroll_->setWidget(page);
    // The page scrolls; it is no stop of its own on the way through the controls.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Only a control that was in view is followed: a page scrolled away from it stays put.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { focusWasInView_ = focusInView(); });
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // Deferred so the page's new layout and scroll range are final before the focused control
        // is measured.
        QTimer::singleShot(0, this, [this] {
            if (focusWasInView_)
                keepFocusInView();
            focusWasInView_ = focusInView();
        });
    });
    return scroll_;
}

void Shell::showScreen()
{
    // Recorded before the new screen is made, so later settings changes compare against this tab.
    shownTab_ = state_.settings().tab;
    if (screen_ != nullptr) {
        // The old screen may be the one asking for the switch (Save as song), so it goes once
        // control has left it; it stops listening at once.
        screen_->hide();
        screen_->setParent(nullptr);
        screen_->deleteLater();
        screen_ = nullptr;
    }
    // A tab text that names no screen gives no id: the slot stays empty and no tab is marked.
    const std::optional<ScreenId> id = screenFromText(shownTab_);
    screen_ = id ? makeScreen(*id, state_) : nullptr;
    if (screen_ != nullptr) {
        screenSlot_->addWidget(screen_);
        screen_->show();
        // A new screen starts scrolled to its top.
        scroll_->verticalScrollBar()->setValue(0);
    }
    headerTabs_->setCurrent(id);
    bottomBar_->setCurrent(id);
}

void Shell::showStopButton()
{
    const auto& playing = state_.playing();
    // Shown only while something plays from a screen other than the current tab.
    const bool otherScreen = playing && screenText(screenOfSource(playing->source)) != state_.settings().tab;
    if (otherScreen)
        stopButton_->setText(QString::fromUtf8("■ Stop ") + playSourceWord(playing->source));
    stopButton_->setVisible(otherScreen);
}

void Shell::showOutputStatus()
{
    const QString status = QString::fromStdString(state_.engine().outputStatus());
    outputStatus_->setText(status);
    // An empty status hides the label.
    outputStatus_->setVisible(!status.isEmpty());
}

void Shell::flashOnTheOne()
{
    const auto& beat = state_.now().beat;
    // Flashes only on beat 0 of a bar and not on a Sub event, while the flash is on; anything else
    // clears the layer.
    if (state_.settings().mix.flash && beat && beat->beat == 0 && beat->kind != EventKind::Sub)
        flash_->flash(beat->time, reducedMotion::asked());
    else
        flash_->clear();
}

void Shell::applyWidth()
{
    const bool wide = width() >= theme::wideWidth;
    // Neither the flash layer nor the bar is in a layout, so both are placed again on every
    // resize.
    flash_->setGeometry(rect());
    bottomBar_->setGeometry(0, height() - bottomBarHeight, width(), bottomBarHeight);
    // The layout below changes only when the width crosses the threshold; wide_ starts empty, so
    // the first call always applies it.
    if (wide_ == wide)
        return;
    wide_ = wide;
    const int side = wide ? 24 : 16;
    header_->setFixedHeight(wide ? 64 : 56);
    headerRow_->layout()->setContentsMargins(side, 0, side, 0);
    column_->layout()->setContentsMargins(side, wide ? 24 : 16, side, 16);
    headerTabs_->setVisible(wide);
    bottomBar_->setVisible(!wide);
    // Bar above the page, flash above the bar, so the flash covers the whole window.
    bottomBar_->raise();
    flash_->raise();
    // Wide: 40 minus 16 leaves 24 pixels of room. Narrow: 96 minus 16 leaves 80, which with the
    // 16-pixel margin clears the 64-pixel bar by 32.
    bottomSpace_->setFixedHeight((wide ? wideBottomSpace : narrowBottomSpace) - 16);
}

QWidget* Shell::focusOnPage() const
{
    QWidget* focused = QApplication::focusWidget();
    // Only a visible control inside the scrolled page counts; focus in the header or bar is not
    // followed.
    if (focused == nullptr || !focused->isVisible() || !scroll_->widget()->isAncestorOf(focused))
        return nullptr;
    return focused;
}

// How far the focused control reaches past the part of the page in view: below its lower edge,
// the bottom bar that covers the page's last lines on a narrow window, and a little room.
Shell::FocusPlace Shell::focusPlace(const QWidget* focused) const
{
    constexpr int room = 16;
    const QWidget* view = scroll_->viewport();
    // On a narrow window the bar covers the viewport's bottom 64 pixels; before the first
    // applyWidth it counts as wide.
    const int shown = view->height() - (wide_.value_or(true) ? 0 : bottomBarHeight);
    const int top = focused->mapTo(view, QPoint(0, 0)).y();
    // For a narrow viewport of 600, shown is 536; a control at top 500 and 40 high gives aboveTop
    // 484 and belowBottom 500 + 40 + 16 − 536 = 20, so it lies 20 pixels too low.
    return {top - room, top + focused->height() + room - shown};
}

bool Shell::focusInView() const
{
    const QWidget* focused = focusOnPage();
    if (focused == nullptr)
        return false;
    const FocusPlace place = focusPlace(focused);
    // In view means neither edge, with its room, reaches past the visible part.
    return place.aboveTop >= 0 && place.belowBottom <= 0;
}

void Shell::keepFocusInView()
{
    const QWidget* focused = focusOnPage();
    if (focused == nullptr)
        return;
    const FocusPlace place = focusPlace(focused);
    QScrollBar* bar = scroll_->verticalScrollBar();
    if (place.belowBottom > 0)
        bar->setValue(bar->value() + std::min(place.belowBottom, place.aboveTop)); // a tall one shows its top
    else if (place.aboveTop < 0)
        bar->setValue(bar->value() + place.aboveTop);
}

void Shell::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, then the new size decides the layout.
    QWidget::resizeEvent(event);
    applyWidth();
}

void Shell::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Each rectangle of the damaged region gets its part of the backdrop; the shell is marked
    // opaque, so every pixel has to be painted here.
    paintEachArea(painter, event->region(), [&](const QRect& area) { backdrop::paint(painter, this, this, area); });
}
