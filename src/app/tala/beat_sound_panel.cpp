/*
 * Shows one family's tala-beat instruments as a two-column grid of tiles and marks the one the mix
 * holds. show rebuilds the tiles only when the family changes, and marks the selection on every
 * call. A tile's click writes its id into that family's beat field of the mix through
 * AppContext::setMix, then asks the engine to preview the instrument.
 */
#include "app/tala/beat_sound_panel.h"

#include "app/context/app_context.h"
#include "app/controls/choice_button.h"
#include "app/widgets/sound_tile.h"
#include "audio/engine/audio_engine.h"
#include "audio/voices/tala_beat_voice.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

// The explicit length is passed because a string_view need not end in a null.
QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

} // namespace

BeatSoundPanel::BeatSoundPanel(AppContext& context, QWidget* parent) : Card("Beat sound", parent), context_(context)
{
    // The grid lives on an inner box, so the card body holds a single widget.
    auto* box = new QWidget(this);
    box->setAccessibleName("Beat sound");
    grid_ = new QGridLayout(box);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(8);
    body()->addWidget(box);
}

void BeatSoundPanel::show(const std::string& family)
{
    // Any family other than "hindustani" is treated as carnatic.
    const bool hindustani = family == "hindustani";
    // Tiles are deleted and rebuilt only when the family changes. tiles_ keeps each id beside its
    // tile for the selection pass below.
    if (family != family_) {
        family_ = family;
        for (auto& [id, tile] : tiles_)
            delete tile;
        tiles_.clear();
        for (const TalaInstrument& instrument : talaInstruments) {
            if (instrument.family != (hindustani ? "hindustani" : "carnatic"))
                continue;
            // The tile's position in the list picks its cell. For example, index 3 goes to row 1,
            // column 1.
            const auto index = static_cast<int>(tiles_.size());
            ChoiceButton* tile = soundTile(
                text(instrument.name), text(instrument.hint),
                [this, hindustani, id = std::string(instrument.id)] {
                    // Only the shown family's beat field is set in the patch. The id was copied
                    // into the lambda, so each tile keeps its own.
                    MixPatch patch;
                    (hindustani ? patch.hindustaniBeat : patch.carnaticBeat) = id;
                    context_.setMix(patch);
                    context_.engine().previewBeat(id);
                },
                grid_->parentWidget());
            grid_->addWidget(tile, index / 2, index % 2);
            // A widget added to a parent that is already visible stays hidden until it is shown.
            tile->show();
            tiles_.emplace_back(instrument.id, tile);
        }
    }
    // This pass runs on every call, so a mix changed elsewhere is still reflected. If no tile's id
    // matches, none is selected.
    const Mix& mix = context_.settings().mix;
    const std::string& chosen = hindustani ? mix.hindustaniBeat : mix.carnaticBeat;
    for (auto& [id, tile] : tiles_)
        tile->setSelected(id == chosen);
}
