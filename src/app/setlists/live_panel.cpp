/*
 * Shows the song playing in a set: previous, stop and next buttons, "Now n of m" with the song's
 * name, its section strip and its notes. The panel never changes position itself. Previous and
 * next pass the stored position minus or plus one to the playPosition callback, and show sets that
 * stored position. The stop button always has the playing look and stops the context.
 */
#include "app/setlists/live_panel.h"

#include "app/context/app_context.h"
#include "app/controls/play_button.h"
#include "app/songs/section_strip.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The symbol is the visible text, and the name serves as both the accessible name and the tooltip.
QPushButton* stepButton(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(symbol, parent);
    button->setObjectName("songStep");
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

} // namespace

LivePanel::LivePanel(AppContext& context, std::function<void(int)> playPosition, QWidget* parent)
    : Card({}, parent), playPosition_(std::move(playPosition))
{
    // The buttons beside the heading; on a narrow window the heading goes under them.
    top_ = new QBoxLayout(QBoxLayout::LeftToRight);
    top_->setSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    previous_ = stepButton(QString::fromUtf8("⏮"), "Previous song", this);
    // position_ is read at click time, so it follows the last call to show.
    connect(previous_, &QPushButton::clicked, this, [this] { playPosition_(position_ - 1); });
    stop_ = new PlayButton([&context] { context.stop(); }, PlayButton::Size::Normal, this);
    // Set to the playing look once and never changed here. A click calls context.stop.
    stop_->setPlaying(true);
    next_ = stepButton(QString::fromUtf8("⏭"), "Next song", this);
    connect(next_, &QPushButton::clicked, this, [this] { playPosition_(position_ + 1); });
    buttons->addWidget(previous_, 0, Qt::AlignVCenter);
    buttons->addWidget(stop_, 0, Qt::AlignVCenter);
    buttons->addWidget(next_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    top_->addLayout(buttons);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    now_ = new QLabel(this);
    now_->setObjectName("setPosition");
    name_ = new QLabel(this);
    name_->setObjectName("setSong");
    name_->setWordWrap(true);
    heading->addWidget(now_);
    heading->addWidget(name_);
    top_->addLayout(heading, 1);
    body()->addLayout(top_);

    // Starts with an empty song until show passes the real one.
    strip_ = new SectionStrip(context, Song{}, this);
    body()->addWidget(strip_);
    notes_ = new QLabel(this);
    notes_->setObjectName("songNotes");
    notes_->setWordWrap(true);
    // Plain text, so the notes appear exactly as written even when they contain markup characters.
    notes_->setTextFormat(Qt::PlainText);
    body()->addWidget(notes_);
}

void LivePanel::show(const Song& song, int position, int count)
{
    position_ = position;
    // Example: at position 0 of 3, previous is off and next is on. At position 2 of 3, next is off
    // because 3 < 3 is false.
    previous_->setEnabled(position > 0);
    next_->setEnabled(position + 1 < count);
    // The position is zero-based, so 0 shows as "Now 1 of 3".
    now_->setText("Now " + QString::number(position + 1) + " of " + QString::number(count));
    name_->setText(QString::fromStdString(song.name));
    strip_->setSong(song);
    // Missing notes and empty notes both hide the label.
    const bool notes = song.notes && !song.notes->empty();
    notes_->setText(notes ? QString::fromStdString(*song.notes) : QString());
    notes_->setVisible(notes);
}

void LivePanel::setNarrow(bool narrow)
{
    Card::setNarrow(narrow);
    top_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    for (QLabel* label : {now_, name_}) {
        label->setProperty("narrow", narrow);
        // Unpolish and polish make the style sheet apply again to rules that match the changed
        // narrow property.
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}
