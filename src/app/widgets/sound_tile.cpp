/*
 * Builds a sound's tile as a ChoiceButton whose face is two stacked labels, the name over a
 * wrapping hint. It also re-styles those labels when the tile's selection flips.
 */
#include "app/widgets/sound_tile.h"

#include "app/controls/choice_button.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

ChoiceButton* soundTile(const QString& name, const QString& hint, std::function<void()> onChoose, QWidget* parent)
{
    auto* button = new ChoiceButton({}, std::move(onChoose), parent);
    button->setObjectName("sound");
    button->setAccessibleName(name);
    button->setToolTip(hint);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(button);
    layout->setContentsMargins(12, 9, 12, 9);
    layout->setSpacing(2);
    auto* nameLabel = new QLabel(name, button);
    nameLabel->setObjectName("soundName");
    auto* hintLabel = new QLabel(hint, button);
    hintLabel->setObjectName("soundHint");
    hintLabel->setWordWrap(true);
    // Clicks and hovers on either label pass through to the button underneath, so the whole tile
    // chooses the sound.
    for (QLabel* label : {nameLabel, hintLabel})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(nameLabel);
    layout->addWidget(hintLabel);
    layout->addStretch(1);
    button->setMinimumHeight(64);
    return button;
}

void selectTile(ChoiceButton* tile, bool selected)
{
    // Nothing to do when the tile's "selected" property already matches, which spares the repolish
    // below.
    if (tile->property("selected").toBool() == selected)
        return;
    tile->setSelected(selected);
    // Qt does not re-apply style sheet rules to the labels by itself when the tile's state
    // changes, so each label is unpolished and polished to take its new colour.
    for (QLabel* part : tile->findChildren<QLabel*>()) {
        part->style()->unpolish(part);
        part->style()->polish(part);
    }
}
