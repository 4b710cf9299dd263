#pragma once
// A wheel turned over a slider, drop-down or number field that does not have the focus scrolls
// the page, so that scrolling past a control never changes a setting; once focused (a click or
// Tab), the control takes the wheel as usual. Interface thread only.

#include <QObject>

class WheelGuard : public QObject {
public:
    explicit WheelGuard(QObject* parent);
    ~WheelGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
