#pragma once
// The window's background: a diagonal gradient, drawn once for each size and then copied. The
// shell owns it and paints it; a card paints the part under itself, so that a change inside a
// card repaints the card and not every layer between it and the window. Interface thread only.

class QPainter;
class QRect;
class QWidget;

namespace backdrop {

// Makes `widget` the owner of the backdrop, the background of everything inside it.
void own(QWidget* widget);
// The owner of the backdrop under `widget` (itself or an ancestor), or none.
const QWidget* ownerOf(const QWidget* widget);
// Paints the backdrop of `owner` (as `ownerOf` found it) under `area` of `widget`, in `widget`'s
// coordinates, with a painter open on it.
void paint(QPainter& painter, const QWidget* owner, const QWidget* widget, const QRect& area);

} // namespace backdrop
