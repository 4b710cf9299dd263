/*
 * Places labels by hand. Each line's shown labels are measured and centred across the width, and
 * they share the largest ascent as a baseline. Lines are stacked by their wide or narrow height.
 * setNarrow and resizes place every line, while setText places only the line that holds the
 * changed label, whose top is the sum of the heights above it.
 */
#include "app/tuner/reading_lines.h"

#include <QLabel>
#include <QStyle>

#include <algorithm>

ReadingLines::ReadingLines(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ReadingLines::addLine(std::vector<QLabel*> labels, int gap, int height, int narrowHeight)
{
    for (QLabel* label : labels)
        label->setParent(this);
    lines_.push_back({std::move(labels), gap, height, narrowHeight});
    // Restyles the new labels for the current width and recomputes the fixed height and placement.
    setNarrow(narrow_);
}

QLabel* ReadingLines::makeLabel(const char* objectName, const QString& accessibleName)
{
    auto* label = new QLabel(this);
    label->setObjectName(objectName);
    label->setAccessibleName(accessibleName);
    return label;
}

void ReadingLines::setNarrow(bool narrow)
{
    narrow_ = narrow;
    int height = 0;
    for (const Line& line : lines_) {
        for (QLabel* label : line.labels) {
            label->setProperty("narrow", narrow);
            // Unpolish then polish makes the style sheet read the "narrow" property again, which
            // can change the fonts measured in placeLine.
            label->style()->unpolish(label);
            label->style()->polish(label);
        }
        height += heightOf(line);
    }
    // The fixed height is the sum of the line heights: lines of 100 and 28 give 128, or 148 when
    // narrow with 48.
    setFixedHeight(height);
    place();
}

void ReadingLines::setText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    // A label named for what it shows is read out by that name: its text goes in the
    // description.
    label->setAccessibleDescription(text);
    // Only the label's own line moves.
    int top = 0;
    for (const Line& line : lines_) {
        if (std::ranges::find(line.labels, label) != line.labels.end()) {
            placeLine(line, top);
            return;
        }
        top += heightOf(line);
    }
}

void ReadingLines::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ReadingLines::place()
{
    int top = 0;
    for (const Line& line : lines_) {
        placeLine(line, top);
        top += heightOf(line);
    }
}

void ReadingLines::placeLine(const Line& line, int top)
{
    const int height = heightOf(line);
    int ascent = 0;
    int total = 0;
    for (QLabel* label : line.labels) {
        if (label->isHidden())
            continue;
        label->ensurePolished();
        ascent = std::max(ascent, label->fontMetrics().ascent());
        // Each shown label counts its text advance plus 2 px, or the whole width if it wraps, with
        // the gap added before every label but the first.
        total += (label->wordWrap() ? width() : label->fontMetrics().horizontalAdvance(label->text()) + 2) +
                 (total > 0 ? line.gap : 0);
    }
    // Example: width 300 and labels of 80 and 20 px with a gap of 4 give a total of 104, so the
    // first label starts at 98.
    int x = (width() - total) / 2;
    for (QLabel* label : line.labels) {
        if (label->isHidden())
            continue;
        if (label->wordWrap()) {
            label->setGeometry(0, top, width(), height);
            continue;
        }
        const QFontMetrics metrics = label->fontMetrics();
        const int w = metrics.horizontalAdvance(label->text()) + 2;
        // Shifting down by the ascent difference puts every label's baseline on the line's largest
        // ascent.
        label->setGeometry(x, top + ascent - metrics.ascent(), w, metrics.height());
        x += w + line.gap;
    }
}
