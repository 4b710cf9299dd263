#pragma once
// The syllables under a beat, amber while the beat is lit. Lighting up only repaints: the label's
// type is fitted to its beat once, and a new style sheet on every beat would lay it out again.
// Interface thread only.

#include <QLabel>

class BolsLabel : public QLabel {
public:
    using QLabel::QLabel;

    void setLit(bool lit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lit_ = false;
};
