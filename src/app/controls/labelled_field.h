#pragma once
// A small upper-case label above a control and, when given, a small muted hint below it.
// Interface thread only.

#include <QWidget>

class QLabel;

class LabelledField : public QWidget {
public:
    LabelledField(const QString& label, QWidget* control, const QString& hint = {}, QWidget* parent = nullptr);

    // An empty hint hides the hint line.
    void setHint(const QString& hint);
    QWidget* control() const { return control_; }

private:
    QWidget* control_;
    QLabel* hint_;
};
