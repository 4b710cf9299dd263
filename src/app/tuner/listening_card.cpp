/*
 * Assembles the Tuner's main card and switches between its three mode views. The constructor wires
 * the mode choice, the listening button and the string taps directly to the callbacks it is given.
 * show() only reflects the state passed back in: the chosen mode, the button's label and accent,
 * the error text, and which view is visible. The views themselves are filled through the card's
 * accessors, not here.
 */
#include "app/tuner/listening_card.h"

#include "app/controls/segmented_choice.h"
#include "app/controls/theme.h"
#include "app/tuner/chord_view.h"
#include "app/tuner/level_bar.h"
#include "app/tuner/note_view.h"
#include "app/tuner/strike_view.h"
#include "tuner/tuner_settings.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

ListeningCard::ListeningCard(std::function<void(const std::string&)> onMode, std::function<void()> toggleListening,
                             std::function<void(int)> onString, QWidget* parent)
    : Card({}, parent)
{
    mode_ = new SegmentedChoice(
        {{tunerMode::note, "Note"}, {tunerMode::chord, "Chord"}, {tunerMode::strike, "Drum strike"}}, std::move(onMode),
        SegmentedChoice::Size::Medium, this);
    mode_->setAccessibleName("Mode");
    listen_ = new QPushButton(this);
    listen_->setObjectName("listenButton");
    listen_->setCursor(Qt::PointingHandCursor);
    // The button keeps no state of its own. Each click calls the callback, and the label changes
    // only when show() is called with the new state.
    connect(listen_, &QPushButton::clicked, this, std::move(toggleListening));
    row_ = new QBoxLayout(QBoxLayout::LeftToRight);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    row_->addWidget(mode_);
    row_->addStretch(1);
    row_->addWidget(listen_);
    body()->addLayout(row_);

    error_ = new QLabel(this);
    error_->setObjectName("errorPanel");
    error_->setAccessibleName("Error");
    error_->setWordWrap(true);
    body()->addWidget(error_);

    level_ = new LevelBar(this);
    body()->addSpacing(8);
    body()->addWidget(level_);

    note_ = new NoteView(std::move(onString), this);
    chord_ = new ChordView(this);
    strike_ = new StrikeView(this);
    for (QWidget* view : std::initializer_list<QWidget*>{note_, chord_, strike_})
        body()->addWidget(view);
}

void ListeningCard::show(const std::string& mode, bool listening, const QString& error)
{
    mode_->setValue(mode);
    const QString label = listening ? QString("Stop listening") : QString::fromUtf8("🎤 Start listening");
    // The text and the accessible name are set only when the label actually changes, not on every
    // call.
    if (listen_->text() != label) {
        listen_->setText(label);
        listen_->setAccessibleName(label);
    }
    // The accent style marks the start button, while not listening.
    theme::setStyleFlag(listen_, "accent", !listening);
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
    // At most one view is visible. A mode matching none of the three hides all of them.
    note_->setVisible(mode == tunerMode::note);
    chord_->setVisible(mode == tunerMode::chord);
    strike_->setVisible(mode == tunerMode::strike);
}

void ListeningCard::setNarrow(bool narrow)
{
    Card::setNarrow(narrow);
    // In a narrow column the mode choice stacks above the listening button.
    row_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    note_->setNarrow(narrow);
    chord_->setNarrow(narrow);
    strike_->setNarrow(narrow);
}
