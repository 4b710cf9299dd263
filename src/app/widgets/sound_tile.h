#pragma once
// A sound's tile in a two-column grid of sounds: its name and, in small text under it, its
// hint (also the tooltip). A one-of-several option, named by the sound's name. Interface
// thread only.

#include <QString>

#include <functional>

class ChoiceButton;
class QWidget;

ChoiceButton* soundTile(const QString& name, const QString& hint, std::function<void()> onChoose, QWidget* parent);

// Shows the tile as the selected option or not; its name and hint take their colour from it.
void selectTile(ChoiceButton* tile, bool selected);
