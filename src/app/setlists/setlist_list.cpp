/*
 * Keeps the Setlists card's buttons in step with the shell's setlists. show builds new buttons
 * only when the number of setlists changes. On every call it rewrites each row's id, texts,
 * accessible texts and selection in place. Click handlers capture a row index and read that row's
 * stored id at click time, so a rename or reorder needs no new buttons.
 */
#include "app/setlists/setlist_list.h"

#include "app/controls/choice_button.h"
#include "app/widgets/sound_tile.h"
#include "library/setlist.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString entriesText(const Setlist& setlist)
{
    // The count of stored ids, e.g. three ids give "3 songs".
    return QString::number(setlist.songIds.size()) + " songs";
}

} // namespace

SetlistList::SetlistList(std::function<void()> onNew, std::function<void(const std::string&)> onSelect, QWidget* parent)
    : Card("Setlists", parent), onSelect_(std::move(onSelect))
{
    auto* add = new QPushButton("+ New", this);
    add->setAccessibleName("New setlist");
    // onNew is moved into the lambda because the constructor's parameter ends with the
    // constructor.
    connect(add, &QPushButton::clicked, this, [onNew = std::move(onNew)] { onNew(); });
    body()->addWidget(add);
    rowsBox_ = new QWidget(this);
    auto* rows = new QVBoxLayout(rowsBox_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    body()->addWidget(rowsBox_);
}

void SetlistList::show(const std::vector<Setlist>& setlists, const std::string& selectedId)
{
    // Only a change in count rebuilds. The same number of setlists in a new order reuses the
    // buttons, whose ids and texts are rewritten below.
    if (rows_.size() != setlists.size()) {
        for (const Row& row : rows_) {
            row.button->hide();
            row.button->deleteLater();
        }
        rows_.clear();
        for (std::size_t i = 0; i < setlists.size(); ++i) {
            // The row stands for whichever setlist is at its place when it is clicked.
            ChoiceButton* button = soundTile(
                {}, {}, [this, i] { onSelect_(rows_[i].id); }, rowsBox_);
            button->setToolTip({});
            rowsBox_->layout()->addWidget(button);
            button->show();
            // The row keeps the tile's labels named "soundName" and "soundHint" so later calls set
            // them without searching again.
            rows_.push_back({setlists[i].id, button, button->findChild<QLabel*>("soundName"),
                             button->findChild<QLabel*>("soundHint")});
        }
    }
    for (std::size_t i = 0; i < setlists.size(); ++i) {
        Row& row = rows_[i];
        const QString name = QString::fromStdString(setlists[i].name);
        row.id = setlists[i].id;
        row.name->setText(name);
        row.count->setText(entriesText(setlists[i]));
        // A setlist may have no name; its button still needs one.
        row.button->setAccessibleName(name.isEmpty() ? "Setlist " + QString::number(i + 1) : name);
        row.button->setAccessibleDescription(row.count->text());
        selectTile(row.button, row.id == selectedId);
    }
}
