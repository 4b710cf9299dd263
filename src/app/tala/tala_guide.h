#pragma once
// The guide to how a Carnatic tāḷa or a Hindustani tāl is built, drawn from the builders' own
// tables, with buttons that load a tāḷa or tāl. A collapsible card, open when it is made.
// Interface thread only.

#include "app/controls/card.h"
#include "app/tala/tala_change.h"

class QPushButton;

class TalaGuide : public Card {
public:
    TalaGuide(const TalaSettings& settings, TalaChange onChange, QWidget* parent = nullptr);

    void show(const TalaSettings& settings);
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    void setNarrow(bool narrow) override;

private:
    void rebuild();
    QWidget* makeCarnatic();
    QWidget* makeHindustani();
    // A small "Load" button named after what it loads.
    QPushButton* loadButton(const QString& what, const std::function<void(TalaSettings&)>& edit, QWidget* parent);

    TalaSettings settings_;
    TalaChange onChange_;
    QPushButton* header_;
    QWidget* content_ = nullptr;
    std::string family_;
    bool open_ = true;
    bool narrow_ = false;
};
