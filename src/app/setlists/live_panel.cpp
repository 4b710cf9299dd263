#include "app/setlists/live_panel.h"

#include "app/context/app_context.h"
#include "app/controls/play_button.h"
#include "app/songs/section_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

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
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    previous_ = stepButton(QString::fromUtf8("⏮"), "Previous song", this);
    connect(previous_, &QPushButton::clicked, this, [this] { playPosition_(position_ - 1); });
    stop_ = new PlayButton([&context] { context.stop(); }, PlayButton::Size::Normal, this);
    stop_->setPlaying(true);
    next_ = stepButton(QString::fromUtf8("⏭"), "Next song", this);
    connect(next_, &QPushButton::clicked, this, [this] { playPosition_(position_ + 1); });
    for (QWidget* control :
         {static_cast<QWidget*>(previous_), static_cast<QWidget*>(stop_), static_cast<QWidget*>(next_)})
        top->addWidget(control, 0, Qt::AlignVCenter);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    now_ = new QLabel(this);
    now_->setObjectName("setPosition");
    now_->setAccessibleName("Position in the setlist");
    name_ = new QLabel(this);
    name_->setObjectName("setSong");
    name_->setAccessibleName("Song playing");
    name_->setWordWrap(true);
    heading->addWidget(now_);
    heading->addWidget(name_);
    top->addLayout(heading, 1);
    body()->addLayout(top);

    strip_ = new SectionStrip(context, Song{}, this);
    body()->addWidget(strip_);
    notes_ = new QLabel(this);
    notes_->setObjectName("songNotes");
    notes_->setAccessibleName("Song notes");
    notes_->setWordWrap(true);
    notes_->setTextFormat(Qt::PlainText);
    body()->addWidget(notes_);
}

void LivePanel::show(const Song& song, int position, int count)
{
    position_ = position;
    previous_->setEnabled(position > 0);
    next_->setEnabled(position + 1 < count);
    now_->setText("Now " + QString::number(position + 1) + " of " + QString::number(count));
    name_->setText(QString::fromStdString(song.name));
    strip_->setSong(song);
    const bool notes = song.notes && !song.notes->empty();
    notes_->setText(notes ? QString::fromStdString(*song.notes) : QString());
    notes_->setVisible(notes);
}

void LivePanel::setNarrow(bool narrow)
{
    Card::setNarrow(narrow);
    for (QLabel* label : {now_, name_}) {
        label->setProperty("narrow", narrow);
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}
