#pragma once
// The two ways between screens: the header's row of tabs on wide windows and the bar along the
// bottom edge on narrow ones. Both show the current screen and report the one chosen.
// Interface thread only.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QPushButton;

class ScreenTabs : public QWidget {
public:
    // `bottomBar`: five equal cells, each an icon above its name; otherwise a row of tabs.
    ScreenTabs(bool bottomBar, std::function<void(const std::string&)> onChoose, QWidget* parent = nullptr);

    void setCurrent(const std::string& id);
    QPushButton* tab(const std::string& id) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool bottomBar_;
    std::string current_;
    std::vector<QPushButton*> tabs_;
};
