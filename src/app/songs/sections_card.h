#pragma once
// The "Sections" card of the song editor: "+ Section" and one block per section. Blocks are
// kept and given their sections anew on every change; only a change in the number of sections
// adds or removes blocks. Interface thread only.

#include "app/controls/card.h"
#include "app/songs/section_block.h"

#include <optional>
#include <vector>

class QVBoxLayout;

class SectionsCard : public Card {
public:
    // `add` appends a section; the blocks' buttons go to `actions`.
    SectionsCard(std::function<void()> add, SectionActions actions, QWidget* parent = nullptr);

    // True when blocks were added or removed (the tab order then needs setting again).
    bool show(const Song& song, bool playing);
    // Marks the block of the section that sounds now; none while the song does not play.
    void showCurrent(std::optional<int> section);

private:
    SectionActions actions_;
    QVBoxLayout* blocks_;
    std::vector<SectionBlock*> shown_;
    std::optional<int> current_;
};
