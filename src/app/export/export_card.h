#pragma once
// The card with the screen's "Export audio…" button and a line saying what it exports. The
// source is taken when the button is pressed, so it is what the screen plays at that moment.
// Interface thread only.

#include "app/controls/card.h"
#include "app/export/export_source.h"

#include <functional>

class AppContext;

class ExportCard : public Card {
public:
    ExportCard(AppContext& context, std::function<ExportSource()> source, const QString& hint,
               QWidget* parent = nullptr);
};
