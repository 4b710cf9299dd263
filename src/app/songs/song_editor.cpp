/*
 * Assembles the song editor from four cards and turns each of their edits into a whole changed
 * song. Every edit callback copies song_, the song last given to show, changes one field or
 * section, and passes the copy to change, which forwards it to actions_.change. Playback requests
 * and whole-song actions go straight to actions_. show stores the song and refreshes every card,
 * and resizeEvent stacks the options and automation cards on narrow windows.
 */
#include "app/songs/song_editor.h"

#include "app/controls/theme.h"
#include "app/songs/sections_card.h"
#include "app/songs/song_edits.h"
#include "app/songs/song_header.h"
#include "app/songs/song_options.h"
#include "app/widgets/automation_panel.h"

#include <QBoxLayout>

SongEditor::SongEditor(AppContext& context, SongEditorActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions))
{
    header_ = new SongHeader(
        context, [this] { actions_.togglePlay(); },
        [this](const std::string& name) {
            // The copy keeps every other field of song_, so a rename reports the whole song with
            // only its name changed.
            Song changed = song_;
            changed.name = name;
            change(changed);
        },
        this);

    // Each section action gets the block's index. move and duplicate use the pure edits from
    // song_edits, which return the song unchanged for an index out of range.
    SectionActions sectionActions{
        .change =
            [this](int index, const Section& section) {
                Song changed = song_;
                changed.sections.at(index) = section;
                change(changed);
            },
        .playFrom = [this](int index) { actions_.playFrom(index); },
        .move = [this](int index, int step) { change(withSectionMoved(song_, index, step)); },
        .duplicate = [this](int index) { change(withSectionCopied(song_, index)); },
        .remove =
            [this](int index) {
                Song changed = song_;
                changed.sections.erase(changed.sections.begin() + index);
                change(changed);
            },
    };
    sections_ = new SectionsCard(
        [this] {
            Song changed = song_;
            // nextSection sees song_ before the append, so the new name counts the existing
            // sections plus one. The new section also follows the last section's rhythm and end
            // tempo.
            changed.sections.push_back(nextSection(song_));
            change(changed);
        },
        std::move(sectionActions), this);

    options_ = new SongOptions({.loop =
                                    [this](bool on) {
                                        Song changed = song_;
                                        changed.loop = on;
                                        change(changed);
                                    },
                                .notes =
                                    [this](std::optional<std::string> notes) {
                                        Song changed = song_;
                                        changed.notes = std::move(notes);
                                        change(changed);
                                    },
                                .duplicate = [this] { actions_.duplicate(); },
                                .share = [this] { actions_.share(); },
                                .exportAudio = [this] { actions_.exportAudio(); },
                                .remove = [this] { actions_.remove(); }},
                               this);
    // song_ is still default-constructed at this point, so the panel starts with placeholder
    // values that show replaces through setAutomation and setCountInBars.
    automation_ = new AutomationPanel(
        song_.automation,
        [this](const AutomationPatch& patch) {
            Song changed = song_;
            changed.automation = patched(song_.automation, patch);
            change(changed);
        },
        song_.countInBars,
        [this](int bars) {
            Song changed = song_;
            changed.countInBars = bars;
            change(changed);
        },
        this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(header_);
    layout->addWidget(sections_);
    optionsRow_ = new QBoxLayout(QBoxLayout::LeftToRight);
    optionsRow_->setSpacing(16);
    optionsRow_->addWidget(options_, 1, Qt::AlignTop);
    optionsRow_->addWidget(automation_, 1, Qt::AlignTop);
    layout->addLayout(optionsRow_);
}

std::vector<Card*> SongEditor::cards() const
{
    return {header_, sections_, options_, automation_};
}

void SongEditor::change(const Song& song)
{
    actions_.change(song);
}

bool SongEditor::show(const Song& song, bool playing)
{
    // song_ is stored before the cards are refreshed because every edit callback copies it. Only
    // the sections card can add or remove controls, so its result is the one returned.
    song_ = song;
    header_->show(song, playing);
    const bool reshaped = sections_->show(song, playing);
    options_->show(song);
    automation_->setAutomation(song.automation);
    automation_->setCountInBars(song.countInBars);
    return reshaped;
}

void SongEditor::showCurrent(std::optional<int> section)
{
    sections_->showCurrent(section);
}

void SongEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Uses the top-level window's width, not the editor's own. A width equal to theme::wideWidth
    // keeps the two cards side by side, and anything narrower stacks them.
    optionsRow_->setDirection(window()->width() >= theme::wideWidth ? QBoxLayout::LeftToRight
                                                                    : QBoxLayout::TopToBottom);
}
