/*
 * Keeps a column of section blocks in step with a song and highlights the block that is playing.
 * show reuses the existing blocks and adds or removes them only at the end until their count
 * matches the sections, then gives every block its section again. showCurrent marks one block and
 * remembers its index in current_ so that it can unmark it later.
 */
#include "app/songs/sections_card.h"

#include "app/controls/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SectionsCard::SectionsCard(std::function<void()> add, SectionActions actions, QWidget* parent)
    : Card({}, parent), actions_(std::move(actions))
{
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel("Sections", this);
    title->setObjectName("cardTitle");
    heading->addWidget(title);
    heading->addStretch(1);
    auto* addButton = new QPushButton("+ Section", this);
    addButton->setAccessibleName("+ Section");
    addButton->setCursor(Qt::PointingHandCursor);
    connect(addButton, &QPushButton::clicked, this, [add = std::move(add)] { add(); });
    heading->addWidget(addButton);
    body()->addLayout(heading);
    blocks_ = new QVBoxLayout;
    blocks_->setSpacing(10);
    body()->addLayout(blocks_);
}

bool SectionsCard::show(const Song& song, bool playing)
{
    const auto count = song.sections.size();
    const bool reshaped = count != shown_.size();
    while (shown_.size() > count) {
        // Later: the block's own "✕" may be what asked for this.
        shown_.back()->hide();
        shown_.back()->deleteLater();
        shown_.pop_back();
    }
    while (shown_.size() < count) {
        shown_.push_back(new SectionBlock(actions_, this));
        blocks_->addWidget(shown_.back());
    }
    for (std::size_t i = 0; i < count; ++i)
        shown_[i]->show(song.sections[i], static_cast<int>(i), static_cast<int>(count), playing);
    // Resetting current_ first gets past showCurrent's early return, so the same index is marked
    // again on whichever block now holds it. The old block may be gone, and the index may point at
    // a different block.
    if (reshaped) {
        const auto current = current_;
        current_.reset();
        showCurrent(current);
    }
    return reshaped;
}

void SectionsCard::showCurrent(std::optional<int> section)
{
    if (section == current_)
        return;
    // mark ignores none and any index outside the blocks now shown, so a playing index beyond the
    // edited song's sections marks nothing.
    auto mark = [this](std::optional<int> index, bool on) {
        if (index && *index >= 0 && *index < static_cast<int>(shown_.size()))
            theme::setSelected(shown_[*index], on);
    };
    mark(current_, false);
    mark(section, true);
    current_ = section;
}
