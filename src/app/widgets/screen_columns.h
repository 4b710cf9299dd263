#pragma once
// The two columns a screen stands in: a main column and a side column 340 px wide on windows
// 1024 px wide and more, one column (main, then side) on narrower ones. Its cards narrow their
// padding below 768 px, and Tab goes through both columns as they read, also after controls
// were made anew. Interface thread only.

#include <QWidget>

#include <vector>

class Card;
class QBoxLayout;
class QVBoxLayout;

class ScreenColumns : public QWidget {
public:
    explicit ScreenColumns(QWidget* parent);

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

    QBoxLayout* columns_;
    QWidget* main_;
    QWidget* side_;
    QVBoxLayout* mainLayout_;
    QVBoxLayout* sideLayout_;
    std::vector<Card*> cards_;
    int shape_ = -1; // which of the three layouts is shown
    bool tabOrderDue_ = false;
};
