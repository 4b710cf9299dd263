#pragma once
// A row of buttons acting as one choice group (wrapping when narrow). The option whose value is
// the current value is filled with the accent colour; clicking any option, the selected one
// included, reports its value. The control keeps no value of its own: the owner sets it.
// Interface thread only.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class ChoiceButton;

struct ChoiceOption {
    std::string value;
    QString label;
    QString tooltip; // none when empty

    bool operator==(const ChoiceOption&) const = default;
};

class SegmentedChoice : public QWidget {
public:
    enum class Size { Small, Medium };

    SegmentedChoice(std::vector<ChoiceOption> options, std::function<void(const std::string&)> onChange,
                    Size size = Size::Medium, QWidget* parent = nullptr);

    void setValue(const std::string& value);
    const std::string& value() const { return value_; }
    // Replaces the options (their labels may follow other settings); the value stays.
    void setOptions(std::vector<ChoiceOption> options);
    // The button of an option, for tests and accessibility; nullptr for an unknown value.
    ChoiceButton* button(const std::string& value) const;

private:
    void rebuild();
    void showSelection();

    std::vector<ChoiceOption> options_;
    std::function<void(const std::string&)> onChange_;
    Size size_;
    std::string value_;
    std::vector<ChoiceButton*> buttons_;
};
