#pragma once
// The large readings of a tuner view, one line under another: each line holds a few labels
// side by side, centred and sharing their baseline (a note name and its smaller octave). The
// box places its labels itself, without a layout, so that a reading that changes 25 times a
// second repaints its labels instead of laying out the whole page again. Interface thread only.

#include <QWidget>

#include <vector>

class QLabel;

class ReadingLines : public QWidget {
public:
    explicit ReadingLines(QWidget* parent = nullptr);

    // A new line of labels made in this box, `gap` px apart, `height` px high on wide windows and
    // `narrowHeight` on narrow ones. A wrapping label takes the whole width.
    void addLine(std::vector<QLabel*> labels, int gap, int height, int narrowHeight);
    // A label for a line of this box, styled by `objectName` and known to screen readers by
    // what it shows (its text is read as its description).
    QLabel* makeLabel(const char* objectName, const QString& accessibleName);
    void setNarrow(bool narrow);
    // Sets a label's text and places its line again; nothing when the text is the same.
    void setText(QLabel* label, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Line {
        std::vector<QLabel*> labels;
        int gap;
        int height;
        int narrowHeight;
    };
    int heightOf(const Line& line) const { return narrow_ ? line.narrowHeight : line.height; }
    void place();
    void placeLine(const Line& line, int top);

    std::vector<Line> lines_;
    bool narrow_ = false;
};
