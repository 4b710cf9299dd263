/*
 * Builds the song options card, which passes each user action on through the callbacks in
 * SongOptionActions and is refreshed from a Song by show. The loop switch, the notes field and
 * each button call one member of actions_. show writes the song's loop flag and notes back into
 * the widgets. While it does, the notes field's signals are blocked, so the refresh is not sent
 * back as an edit.
 */
#include "app/songs/song_options.h"

#include "app/controls/flow_layout.h"
#include "app/controls/toggle_switch.h"
#include "rhythm/song.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Height of the notes field, counted in text lines.
constexpr int kNoteLines = 4;

} // namespace

SongOptions::SongOptions(SongOptionActions actions, QWidget* parent)
    : Card("Song options", parent), actions_(std::move(actions))
{
    loop_ = new ToggleSwitch(
        "Loop the whole song", [this](bool on) { actions_.loop(on); }, this);
    body()->addWidget(loop_);

    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName("songNotesField");
    notes_->setAccessibleName("Notes");
    notes_->setPlaceholderText(QString::fromUtf8("Notes: key, feel, cues, who starts…"));
    notes_->setTabChangesFocus(true);
    const int lineHeight = notes_->fontMetrics().lineSpacing();
    // Four line spacings, plus the document margin above and below, plus 8 pixels. For example, a
    // 16-pixel line spacing and a margin of 4 give 4*16 + 2*4 + 8 = 80 pixels.
    notes_->setFixedHeight(kNoteLines * lineHeight + 2 * static_cast<int>(notes_->document()->documentMargin()) + 8);
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        const std::string text = notes_->toPlainText().toStdString();
        // Empty text is sent as nullopt, so clearing the field removes the notes instead of
        // storing an empty string.
        actions_.notes(text.empty() ? std::nullopt : std::optional<std::string>(text));
    });
    body()->addWidget(notes_);

    // The song's buttons wrap on a narrow card; "Delete" keeps the right end of the first line.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* actionsFlow = new FlowLayout(nullptr, 8);
    // Makes a button whose label and accessible name are the text, wires its click to the action,
    // and returns it for the caller to place.
    auto add = [this](const QString& text, const std::function<void()>& action) {
        auto* button = new QPushButton(text, this);
        button->setAccessibleName(text);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, action);
        return button;
    };
    actionsFlow->addWidget(add("Duplicate", [this] { actions_.duplicate(); }));
    actionsFlow->addWidget(add("Share file", [this] { actions_.share(); }));
    actionsFlow->addWidget(add(QString::fromUtf8("Export audio…"), [this] { actions_.exportAudio(); }));
    buttons->addLayout(actionsFlow);
    // The stretch pushes Delete to the right edge, past the flow that holds the other three
    // buttons.
    buttons->addStretch(1);
    QPushButton* remove = add("Delete", [this] { actions_.remove(); });
    remove->setProperty("danger", true);
    // With top alignment, Delete stays level with the first line when the flow wraps onto more
    // lines.
    buttons->addWidget(remove, 0, Qt::AlignTop);
    body()->addLayout(buttons);
}

void SongOptions::show(const Song& song)
{
    loop_->setOn(song.loop);
    const QString notes = QString::fromStdString(song.notes.value_or(std::string{}));
    // The text is rewritten only when it differs. setPlainText resets the cursor and undo history,
    // so a refresh that carries back the text just typed would otherwise disturb the user.
    if (notes_->toPlainText() != notes) {
        // Keeps textChanged from firing, so this refresh does not reach actions_.notes as a new
        // edit.
        const QSignalBlocker quiet(notes_);
        notes_->setPlainText(notes);
    }
}
