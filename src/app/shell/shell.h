#pragma once
// The window's content: the header (logo, name, screen tabs, the stop button for a playback
// whose screen is not shown), the one current screen, the footer, the bottom bar on narrow
// windows and the beat flash above everything. Owns the shared state. Interface thread only.

#include "app/shell/app_state.h"

#include <QWidget>

#include <memory>

class FlashOverlay;
class KeyValueStore;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class Screen;
class ScreenTabs;

class Shell : public QWidget {
public:
    // `openContext` and `intervalMs` go to the engine (tests run it offline).
    explicit Shell(KeyValueStore& store, AudioEngine::ContextFactory openContext = {}, int intervalMs = 20,
                   QWidget* parent = nullptr);
    ~Shell() override;

    AppState& context() { return state_; }
    // The screen shown now; nothing when the stored tab names no screen.
    Screen* screen() const { return screen_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makePage();
    void showScreen();
    void showStopButton();
    void showOutputStatus();
    void flashOnTheOne();
    void applyWidth();
    // The control with focus, where it is on the page and shown; else nothing.
    QWidget* focusOnPage() const;
    struct FocusPlace {
        int aboveTop;    // room between the view's top and the control (negative: cut off)
        int belowBottom; // how far it reaches past the view's shown bottom (positive: cut off)
    };
    FocusPlace focusPlace(const QWidget* focused) const;
    bool focusInView() const;
    // Scrolls the page until the control with focus shows whole, with a little room.
    void keepFocusInView();

    AppState state_;
    std::string shownTab_;
    QWidget* header_ = nullptr;
    QWidget* headerRow_ = nullptr;
    ScreenTabs* headerTabs_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QLabel* outputStatus_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QBoxLayout* screenSlot_ = nullptr;
    QWidget* bottomSpace_ = nullptr;
    Screen* screen_ = nullptr;
    ScreenTabs* bottomBar_ = nullptr;
    FlashOverlay* flash_ = nullptr;
    std::optional<bool> wide_;
    bool focusWasInView_ = false;
};
