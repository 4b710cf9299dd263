#include "app/songs/song_options.h"

#include "app/controls/toggle_switch.h"
#include "rhythm/song.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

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
    notes_->setFixedHeight(kNoteLines * lineHeight + 2 * static_cast<int>(notes_->document()->documentMargin()) + 8);
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        const std::string text = notes_->toPlainText().toStdString();
        actions_.notes(text.empty() ? std::nullopt : std::optional<std::string>(text));
    });
    body()->addWidget(notes_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto add = [this, buttons](const QString& text, const std::function<void()>& action) {
        auto* button = new QPushButton(text, this);
        button->setAccessibleName(text);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
        return button;
    };
    add("Duplicate", [this] { actions_.duplicate(); });
    add("Share file", [this] { actions_.share(); });
    add(QString::fromUtf8("Export audio…"), [this] { actions_.exportAudio(); });
    buttons->addStretch(1);
    add("Delete", [this] { actions_.remove(); })->setProperty("danger", true);
    body()->addLayout(buttons);
}

void SongOptions::show(const Song& song)
{
    loop_->setOn(song.loop);
    const QString notes = QString::fromStdString(song.notes.value_or(std::string{}));
    if (notes_->toPlainText() != notes) {
        const QSignalBlocker quiet(notes_);
        notes_->setPlainText(notes);
    }
}
