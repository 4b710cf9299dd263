#pragma once
// The Setlists card of the Setlists screen: "+ New", then one button per setlist with its name
// and its number of entries, the selected one highlighted. Rows are made anew only when
// setlists come or go; a rename changes the texts in place. Interface thread only.

#include "app/controls/card.h"

#include <functional>
#include <string>
#include <vector>

class ChoiceButton;
class QLabel;
struct Setlist;

class SetlistList : public Card {
public:
    SetlistList(std::function<void()> onNew, std::function<void(const std::string&)> onSelect,
                QWidget* parent = nullptr);

    void show(const std::vector<Setlist>& setlists, const std::string& selectedId);

private:
    struct Row {
        std::string id;
        ChoiceButton* button;
        QLabel* name;
        QLabel* count;
    };

    std::function<void(const std::string&)> onSelect_;
    QWidget* rowsBox_;
    std::vector<Row> rows_;
};
