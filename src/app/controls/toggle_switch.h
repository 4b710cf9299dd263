#pragma once
// A pill-shaped switch (accent colour when on) followed by its label; clicking the switch or the
// label reports the opposite state. The control keeps no state of its own: the owner sets it.
// Interface thread only.

#include <QWidget>

#include <functional>

class QAbstractButton;

class ToggleSwitch : public QWidget {
public:
    // Without a label, `accessibleName` names the switch.
    ToggleSwitch(const QString& label, std::function<void(bool)> onChange, QWidget* parent = nullptr,
                 const QString& accessibleName = {});

    void setOn(bool on);
    // The switch itself, a checkable button named by the label.
    QAbstractButton* switchButton() const { return switch_; }

private:
    void report(bool on);

    std::function<void(bool)> onChange_;
    bool on_ = false;
    QAbstractButton* switch_;
};
