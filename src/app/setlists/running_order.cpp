/*
 * Builds and updates the song card of a setlist: the auto-advance switch, one row per running
 * entry, and a bottom line with the song list and two buttons. show works out the texts each row
 * would carry and compares them with those last drawn, rebuilding all rows only when any differs.
 * It then moves the highlight from the last lit position to the playing one. Each row's buttons
 * capture their own position and report it through the Actions callbacks. The song list is
 * refilled only when the songs' ids or names change.
 */
#include "app/setlists/running_order.h"

#include "app/controls/elided_label.h"
#include "app/controls/theme.h"
#include "app/controls/toggle_switch.h"
#include "rhythm/duration_text.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Joins the section names with a middle dot, e.g. "Intro · Verse · Coda"; a song with no sections
// gives an empty text.
QString sectionNames(const Song& song)
{
    QStringList names;
    for (const Section& section : song.sections)
        names << QString::fromStdString(section.name);
    return names.join(QString::fromUtf8(" · "));
}

// "120 bpm · 0:56": the first section's tempo and the song's length.
QString tempoAndLength(const Song& song)
{
    const QString length = QString::fromStdString(formatDuration(songDuration(song)));
    // With no section there is no first tempo to show, so only the length is returned.
    if (song.sections.empty())
        return length;
    return QString::number(song.sections.front().bpm) + QString::fromUtf8(" bpm · ") + length;
}

// The symbol alone tells a screen reader little, so `name` becomes the accessible name and
// tooltip, and `about` names the row's song, e.g. "Song 2: Intro".
QPushButton* rowButton(const QString& symbol, const QString& name, const QString& about, QWidget* parent)
{
    auto* button = new QPushButton(symbol, parent);
    button->setObjectName("rowButton");
    button->setAccessibleName(name);
    button->setAccessibleDescription(about);
    button->setToolTip(name);
    return button;
}

} // namespace

RunningOrder::RunningOrder(Actions actions, QWidget* parent) : Card({}, parent), actions_(std::move(actions))
{
    autoAdvance_ = new ToggleSwitch("Start the next song automatically", actions_.setAutoAdvance, this);
    body()->addWidget(autoAdvance_);

    auto* rows = new QWidget(this);
    rowsLayout_ = new QVBoxLayout(rows);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(6);
    body()->addWidget(rows);

    // The list and the buttons share a line; on a narrow window the buttons go under the list.
    bottom_ = new QBoxLayout(QBoxLayout::LeftToRight);
    bottom_->setSpacing(12);
    songChoice_ = new QComboBox(this);
    songChoice_->setAccessibleName("Add a song");
    songChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    songChoice_->setMinimumContentsLength(12);
    // Index 0 is the prompt item and carries no id. Going back to it after each choice keeps the
    // prompt on show, so the list acts as a menu rather than a selection.
    connect(songChoice_, &QComboBox::activated, this, [this](int index) {
        const std::string id = songChoice_->itemData(index).toString().toStdString();
        songChoice_->setCurrentIndex(0);
        if (index > 0)
            actions_.add(id);
    });
    auto* remove = new QPushButton("Delete setlist", this);
    remove->setObjectName("danger");
    remove->setAccessibleName("Delete setlist");
    connect(remove, &QPushButton::clicked, this, [this] { actions_.deleteSetlist(); });
    auto* exportButton = new QPushButton(QString::fromUtf8("Export audio…"), this);
    exportButton->setAccessibleName(QString::fromUtf8("Export audio…"));
    connect(exportButton, &QPushButton::clicked, this, [this] { actions_.exportAudio(); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(exportButton);
    buttons->addStretch(1);
    buttons->addWidget(remove);
    bottom_->addWidget(songChoice_, 1);
    bottom_->addLayout(buttons);
    body()->addLayout(bottom_);
}

// Only the bottom line turns; the rows keep their layout at every width.
void RunningOrder::setNarrow(bool narrow)
{
    Card::setNarrow(narrow);
    bottom_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Each entry's text is its name, section names and figures joined by newlines. A rename, a tempo
// change, a reorder, or an added or removed entry therefore changes the vector and forces new
// rows. An unchanged list keeps its widgets.
void RunningOrder::show(const Setlist& setlist, const std::vector<SetlistEntry>& running,
                        const std::vector<Song>& songs, std::optional<int> playing)
{
    autoAdvance_->setOn(setlist.autoAdvance);
    std::vector<QString> texts;
    for (const SetlistEntry& entry : running)
        texts.push_back(QString::fromStdString(entry.song->name) + '\n' + sectionNames(*entry.song) + '\n' +
                        tempoAndLength(*entry.song));
    if (texts != rowTexts_) {
        rowTexts_ = std::move(texts);
        makeRows(running);
        // New rows start with no highlight, so forgetting the lit position makes the step below
        // light the playing row again even if its position did not move.
        lit_.reset();
    }
    if (playing != lit_) {
        // Both the old and the new position are visited; only the new one is selected. For
        // example, lit 1 and playing 3 clears row 1 and lights row 3, while playing nullopt only
        // clears the old row. Positions outside the rows are skipped.
        for (const std::optional<int>& position : {lit_, playing})
            if (position && *position >= 0 && *position < static_cast<int>(rows_.size()))
                theme::setSelected(rows_[*position], position == playing);
        lit_ = playing;
    }
    // Runs on every show; fillSongChoice itself returns early when nothing changed.
    fillSongChoice(songs);
}

void RunningOrder::makeRows(const std::vector<SetlistEntry>& running)
{
    // The old rows may hold the button whose click changed the order: they go later, unseen now.
    for (QWidget* row : rows_) {
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    const int count = static_cast<int>(running.size());
    // Each row's lambdas capture `p` by value. A row therefore always acts on the position it was
    // built for, which stays true because any reorder changes the texts and rebuilds the rows.
    for (int p = 0; p < count; ++p) {
        const Song& song = *running[p].song;
        const QString name = QString::fromStdString(song.name);
        const QString about = "Song " + QString::number(p + 1) + ": " + name;

        // The rows are children of the container that rowsLayout_ was made on, not of the card
        // itself.
        auto* row = new QWidget(rowsLayout_->parentWidget());
        row->setObjectName("setlistRow");
        row->setAttribute(Qt::WA_StyledBackground);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 8, 8, 8);
        line->setSpacing(8);

        auto* number = new QLabel(QString::number(p + 1), row);
        number->setObjectName("rowNumber");
        auto* play = rowButton(QString::fromUtf8("▶"), "Play " + name, about, row);
        connect(play, &QPushButton::clicked, this, [this, p] { actions_.play(p); });

        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        auto* title = new ElidedLabel(row);
        title->setObjectName("rowName");
        title->setFullText(name);
        auto* sections = new ElidedLabel(row);
        sections->setObjectName("rowDetail");
        sections->setFullText(sectionNames(song));
        auto* figures = new QLabel(tempoAndLength(song), row);
        figures->setObjectName("rowDetail");
        figures->setWordWrap(true); // the narrowest window has no room for the figures on one line
        words->addWidget(title);
        words->addWidget(sections);
        words->addWidget(figures);

        auto* up = rowButton(QString::fromUtf8("↑"), "Move up", about, row);
        // The first row cannot go up and the last cannot go down; with three songs, row 0's ↑ and
        // row 2's ↓ are disabled.
        up->setEnabled(p > 0);
        // swap always receives the lower position first, for both ↑ and ↓.
        connect(up, &QPushButton::clicked, this, [this, p] { actions_.swap(p - 1, p); });
        auto* down = rowButton(QString::fromUtf8("↓"), "Move down", about, row);
        down->setEnabled(p + 1 < count);
        connect(down, &QPushButton::clicked, this, [this, p] { actions_.swap(p, p + 1); });
        auto* remove = rowButton(QString::fromUtf8("✕"), "Remove", about, row);
        remove->setProperty("danger", true);
        connect(remove, &QPushButton::clicked, this, [this, p] { actions_.remove(p); });

        line->addWidget(number);
        line->addWidget(play);
        line->addLayout(words, 1);
        line->addWidget(up);
        line->addWidget(down);
        line->addWidget(remove);
        rowsLayout_->addWidget(row);
        row->show();
        rows_.push_back(row);
    }
}

// The comparison key is each song's id plus its name, in order, so a rename or a reorder also
// refills the list.
void RunningOrder::fillSongChoice(const std::vector<Song>& songs)
{
    std::vector<QString> texts;
    for (const Song& song : songs)
        texts.push_back(QString::fromStdString(song.id) + '\n' + QString::fromStdString(song.name));
    if (texts == choiceTexts_)
        return;
    choiceTexts_ = std::move(texts);
    songChoice_->clear();
    // The prompt goes back in at index 0 after clearing, which the activated handler relies on.
    // Each song's id follows as the item's data.
    songChoice_->addItem(QString::fromUtf8("+ Add a song map…"));
    for (const Song& song : songs)
        songChoice_->addItem(QString::fromStdString(song.name), QString::fromStdString(song.id));
}
