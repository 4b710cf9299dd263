/*
 * Builds the Song maps card and keeps one row button per song, reused across calls to show. show
 * trims rows from the end, then creates at most kRowsPerTurn new rows. While some songs still lack
 * a row, it schedules one showAgain through a zero-delay timer, and the owner's next show adds the
 * next batch. Each row stores its song's id, which the row's click passes to select, and every
 * call refreshes all rows' texts and selection.
 */
#include "app/songs/song_list.h"

#include "app/controls/choice_button.h"
#include "rhythm/duration_text.h"
#include "rhythm/song.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

struct SongList::Row {
    ChoiceButton* button;
    QLabel* name;
    QLabel* summary;
    std::string id;
};

std::string songSummary(const Song& song)
{
    return std::to_string(song.sections.size()) + " sections · " + formatDuration(songDuration(song));
}

namespace {

// At most this many rows are created per call to show. For example, 100 songs take three calls:
// 40, 40, then 20.
constexpr std::size_t kRowsPerTurn = 40;

QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

SongList::SongList(SongListActions actions, QWidget* parent) : Card({}, parent), actions_(std::move(actions))
{
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel("Song maps", this);
    title->setObjectName("cardTitle");
    heading->addWidget(title);
    heading->addStretch(1);
    auto* add = plainButton("+ New", this);
    connect(add, &QPushButton::clicked, this, [this] { actions_.add(); });
    heading->addWidget(add);
    body()->addLayout(heading);

    rows_ = new QVBoxLayout;
    rows_->setSpacing(6);
    body()->addLayout(rows_);

    auto* files = new QHBoxLayout;
    files->setSpacing(8);
    auto* import = plainButton("Import", this);
    connect(import, &QPushButton::clicked, this, [this] { actions_.import(); });
    auto* exportAll = plainButton("Export all", this);
    connect(exportAll, &QPushButton::clicked, this, [this] { actions_.exportAll(); });
    files->addWidget(import);
    files->addWidget(exportAll);
    files->addStretch(1);
    body()->addLayout(files);
}

bool SongList::show(const std::vector<Song>& songs, const std::string& selectedId)
{
    const bool reshaped = songs.size() != shown_.size();
    while (shown_.size() > songs.size()) {
        shown_.back().button->hide();
        shown_.back().button->deleteLater();
        shown_.pop_back();
    }
    for (std::size_t made = 0; shown_.size() < songs.size() && made < kRowsPerTurn; ++made) {
        const std::size_t index = shown_.size();
        auto* button = new ChoiceButton(
            {}, [this, index] { actions_.select(shown_[index].id); }, this);
        button->setObjectName("songRow");
        auto* layout = new QVBoxLayout(button);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(2);
        auto* name = new QLabel(button);
        name->setObjectName("songRowName");
        name->setWordWrap(true);
        auto* summary = new QLabel(button);
        summary->setObjectName("songRowSummary");
        for (QLabel* label : {name, summary}) {
            // The labels let mouse events through, so a click anywhere on the row reaches the
            // button.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(label);
        }
        rows_->addWidget(button);
        shown_.push_back({button, name, summary, {}});
    }
    // moreDue_ allows only one pending timer even if show runs again before the timer fires.
    // Because the timer is tied to this, it does not fire once the list is destroyed.
    if (shown_.size() < songs.size() && !moreDue_) {
        moreDue_ = true;
        QTimer::singleShot(0, this, [this] {
            moreDue_ = false;
            actions_.showAgain();
        });
    }
    bool selectedShown = false;
    // Only rows that exist are filled, so during a batched build the later songs are not listed
    // yet. shown_ never holds more rows than songs here because the extra rows were trimmed above.
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        Row& row = shown_[i];
        const Song& song = songs[i];
        row.id = song.id;
        const QString name = QString::fromStdString(song.name);
        if (row.name->text() != name) {
            row.name->setText(name);
            row.button->setAccessibleName(name);
        }
        const QString summary = QString::fromStdString(songSummary(song));
        if (row.summary->text() != summary) {
            row.summary->setText(summary);
            row.button->setAccessibleDescription(summary);
        }
        // Two songs may share an id only in a store written by hand; the first is the one chosen.
        const bool selected = !selectedShown && song.id == selectedId;
        selectedShown = selectedShown || selected;
        row.button->setSelected(selected);
    }
    return reshaped;
}
