#pragma once
// The two ways between screens: the header's row of tabs on wide windows and the bar along the
// bottom edge on narrow ones. Both show the current screen and report the one chosen.
// Interface thread only.

#include "app/context/screen_id.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class ChoiceButton;

class ScreenTabs : public QWidget {
public:
    // `bottomBar`: five equal cells, each an icon above its name; otherwise a row of tabs.
    ScreenTabs(bool bottomBar, std::function<void(ScreenId)> onChoose, QWidget* parent = nullptr);

    // Nothing when the shown tab names no screen.
    void setCurrent(std::optional<ScreenId> id);
    ChoiceButton* tab(ScreenId id) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool bottomBar_;
    std::vector<ChoiceButton*> tabs_;
};
