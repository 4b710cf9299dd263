/*
 * Lays out the chord mode: two reading lines for the best chord's name and its type with notes,
 * then a fixed-height row holding "or" and up to three further candidates, then one chip per note
 * name that lights when that note is heard. show() is called with each reading. It fills the lines
 * from the first candidate and the chips from the ones after it, and it restyles the note chips
 * only when the set of heard pitch classes changes. When not listening, the other chords and the
 * lit notes clear, and the lines prompt the user to start.
 */
#include "app/tuner/chord_view.h"

#include "app/controls/flow_layout.h"
#include "app/controls/theme.h"
#include "app/tuner/reading_lines.h"
#include "tuner/pitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This is the number of candidates shown after the best one. Any further candidates are not shown.
constexpr std::size_t shownOthers = 3;

} // namespace

ChordView::ChordView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(8);

    lines_ = new ReadingLines(this);
    name_ = lines_->makeLabel("chordName", "Chord");
    type_ = lines_->makeLabel("chordType", "Chord notes");
    type_->setWordWrap(true);
    type_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lines_->addLine({name_}, 0, 116, 100);
    lines_->addLine({type_}, 0, 28, 28);
    layout->addWidget(lines_);

    // "or" and the next best chords; the row keeps its height when empty.
    others_ = new QWidget(this);
    // The fixed height keeps the widgets below from moving when show() hides the row's contents.
    others_->setFixedHeight(28);
    others_->setAccessibleName("Other chords");
    auto* othersRow = new QHBoxLayout(others_);
    othersRow->setContentsMargins(0, 0, 0, 0);
    othersRow->setSpacing(8);
    othersRow->addStretch(1);
    auto* orLabel = new QLabel("or", others_);
    orLabel->setObjectName("orLabel");
    othersRow->addWidget(orLabel);
    for (std::size_t i = 0; i < shownOthers; ++i) {
        auto* chip = new QLabel(others_);
        chip->setObjectName("chordChip");
        chip->setAccessibleName("Other chord " + QString::number(i + 1));
        chip->setAlignment(Qt::AlignCenter);
        othersRow->addWidget(chip);
        otherChips_.push_back(chip);
    }
    othersRow->addStretch(1);
    layout->addWidget(others_);

    auto* classes = new QWidget(this);
    auto* flow = new FlowLayout(classes, 8, Qt::AlignHCenter);
    // A chip's index in classChips_ equals its place in noteNames. show() matches that index
    // against the pitch-class numbers it is given.
    for (const std::string_view name : noteNames) {
        auto* chip = new QLabel(QString::fromUtf8(name.data(), static_cast<int>(name.size())), classes);
        chip->setObjectName("classChip");
        chip->setAccessibleName("Note " + chip->text());
        chip->setAlignment(Qt::AlignCenter);
        chip->setFixedSize(44, 32);
        flow->addWidget(chip);
        classChips_.push_back(chip);
    }
    layout->addSpacing(8);
    layout->addWidget(classes);

    auto* note = new QLabel("Chord recognition listens to all the notes at once. It works best with a clean strum "
                            "or a held chord and a quiet room.",
                            this);
    note->setObjectName("hint");
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    layout->addSpacing(16);
    layout->addWidget(note);
}

void ChordView::setNarrow(bool narrow)
{
    lines_->setNarrow(narrow);
}

void ChordView::show(const std::vector<ChordCandidate>& chords, const std::vector<int>& activeClasses, bool listening)
{
    // chords.front() is read only when this is true, so an empty candidate list never reaches it.
    const bool reading = listening && !chords.empty();
    lines_->setText(name_, reading ? QString::fromStdString(chords.front().name) : QString::fromUtf8("–"));
    QString type;
    if (reading) {
        QStringList notes;
        for (const std::string& note : chords.front().notes)
            notes << QString::fromStdString(note);
        // The line is the first candidate's type name, a centred dot, and its notes joined by
        // spaces. For example, notes C, E and G end the line with "· C E G".
        type = QString::fromUtf8(chords.front().type.name.data(), static_cast<int>(chords.front().type.name.size())) +
               QString::fromUtf8(" · ") + notes.join(' ');
    } else
        type = listening ? "strum or play a chord" : "tap Start listening";
    lines_->setText(type_, type);

    const bool withOthers = reading && chords.size() > 1;
    // Every child widget of the row is hidden or shown, including the "or" label, while the row
    // itself stays in place at its fixed height.
    for (QObject* child : others_->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            widget->setVisible(withOthers);
    for (std::size_t i = 0; i < otherChips_.size(); ++i) {
        // Example: with three candidates, chips 0 and 1 show chords[1] and chords[2], and chip 2
        // is hidden.
        const bool shown = withOthers && i + 1 < chords.size();
        otherChips_[i]->setVisible(shown);
        if (shown && otherChips_[i]->text() != QString::fromStdString(chords[i + 1].name)) {
            // A chip is named for its place; the chord it shows is read as its description.
            otherChips_[i]->setText(QString::fromStdString(chords[i + 1].name));
            otherChips_[i]->setAccessibleDescription(otherChips_[i]->text());
        }
    }
    // When not listening, the list is empty, so every note chip is unlit.
    const std::vector<int> lit = listening ? activeClasses : std::vector<int>{};
    // This comparison depends on order, so the same notes given in a different order also cause a
    // restyle.
    if (lit == litClasses_)
        return;
    litClasses_ = lit;
    for (std::size_t pc = 0; pc < classChips_.size(); ++pc) {
        const bool heard = std::ranges::find(lit, static_cast<int>(pc)) != lit.end();
        theme::setStyleFlag(classChips_[pc], "active", heard);
        classChips_[pc]->setAccessibleDescription(heard ? "heard" : "");
    }
}
