#pragma once
// The two columns a screen stands in: a main column and a side column of a fixed width on
// windows 1024 px wide and more, one column on narrower ones. The side column stands after the
// main one (the Metronome's sound and practice cards) or before it (a list of songs or setlists
// beside its editor), side by side and stacked alike. Its cards narrow their padding below
// 768 px, and Tab goes through both columns as they read, also after controls were made anew.
// Interface thread only.

#include <QWidget>

#include <vector>

class Card;
class QBoxLayout;
class QVBoxLayout;

// Where a screen's side column stands and how wide it is beside the main one.
struct SideColumn {
    int width = 340;
    bool first = false;
};

class ScreenColumns : public QWidget {
public:
    // The list a screen's editor works on: 260 px, before the editor.
    static constexpr SideColumn listSide{.width = 260, .first = true};

    explicit ScreenColumns(QWidget* parent, SideColumn side = {});

    QVBoxLayout* main() const { return mainLayout_; }
    QVBoxLayout* side() const { return sideLayout_; }
    // The cards whose padding follows the window's width.
    void setCards(std::vector<Card*> cards);
    // Orders the tabs once the layout has placed what changed; many calls in a row order once.
    void orderTabsSoon();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth();

    SideColumn sideShape_;
    QBoxLayout* columns_;
    QWidget* main_;
    QWidget* side_;
    QVBoxLayout* mainLayout_;
    QVBoxLayout* sideLayout_;
    std::vector<Card*> cards_;
    int shape_ = -1; // which of the three layouts is shown
    bool tabOrderDue_ = false;
};
