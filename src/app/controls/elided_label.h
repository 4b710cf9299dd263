#pragma once
// A one-line text that fits its width: cut with an ellipsis when the room is too small, and
// read whole by screen readers and in its tooltip. For names in rows that must not widen their
// column. Interface thread only.

#include <QLabel>

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString full_;
};
