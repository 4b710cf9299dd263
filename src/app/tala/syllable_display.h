#pragma once
// The syllable being heard, in type large enough to read across a room. A new syllable repaints
// the room the old and the new one take, not the whole box, since it changes many times a
// second; the display is opaque over its card, so the card is not painted under it again.
// Styled as "#syllable" (its font and colour). Interface thread only.

#include "app/controls/ground.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

class SyllableDisplay : public QWidget {
    Q_OBJECT

public:
    explicit SyllableDisplay(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect textArea(const QString& text) const;
    QPixmap letters(const QString& text) const;

    QString text_;
    Ground ground_;
    mutable QHash<QString, QRect> areas_;
    // What the letters' pictures are drawn in, font and colour, as part of their cache key:
    // worked out again only when either changes.
    mutable QString lettersKey_;
};
