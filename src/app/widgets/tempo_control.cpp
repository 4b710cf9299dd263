/*
 * Builds the tempo editor: step buttons on both sides of a label of large figures, a hidden line
 * edit that takes the label's place while typing, and a slider below. Buttons, slider and typed
 * text all pass through change, which clamps the tempo and calls the owner's callback only when
 * the result differs from the tempo last shown. The shown tempo changes only through setBpm, which
 * blocks the slider's signal so it does not echo back. An event filter on the label and the line
 * edit switches between showing and typing.
 */
#include "app/widgets/tempo_control.h"

#include "app/widgets/tempo_text.h"
#include "rhythm/tempo.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The fine step reads "−" and "+"; the coarse one carries its size ("−5", "+5").
QString stepText(double step, bool up, bool coarse)
{
    // The minus is the U+2212 sign, not a hyphen; a coarse step of 5 reads "−5" and "+5", a fine
    // one just "−" and "+".
    return (up ? QStringLiteral("+") : QString::fromUtf8("\u2212")) + (coarse ? tempoText(step) : QString());
}

// A pair of step buttons 8 px apart, in the middle of the figures' height.
QVBoxLayout* column(QWidget* top, QWidget* bottom)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(8);
    // The stretches above and below centre the pair vertically; with no coarse step `top` is null
    // and the fine button stands alone.
    layout->addStretch(1);
    if (top != nullptr)
        layout->addWidget(top);
    layout->addWidget(bottom);
    layout->addStretch(1);
    return layout;
}

} // namespace

TempoControl::TempoControl(Shape shape, std::function<void(double)> onChange, QWidget* parent)
    : QWidget(parent), onChange_(std::move(onChange))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // With steps {1, 5} there are four buttons (fine 1, coarse 5); with {0.5} only the two fine
    // ones, since a coarse step of 0 makes none; with no steps the fine step is 1.
    const double fine = shape.steps.empty() ? 1 : shape.steps.front();
    const double coarse = shape.steps.size() > 1 ? shape.steps[1] : 0;
    QPushButton* coarseDown = coarse > 0 ? stepButton(-coarse, true) : nullptr;
    QPushButton* coarseUp = coarse > 0 ? stepButton(coarse, true) : nullptr;
    QPushButton* fineDown = stepButton(-fine, false);
    QPushButton* fineUp = stepButton(fine, false);

    auto* centre = new QVBoxLayout;
    centre->setSpacing(0);
    figures_ = new QLabel(this);
    figures_->setObjectName("tempoFigures");
    figures_->setAlignment(Qt::AlignHCenter);
    figures_->setToolTip("Double-click to type a tempo");
    figures_->installEventFilter(this);
    typing_ = new QLineEdit(this);
    typing_->setObjectName("tempoTyping");
    typing_->setAccessibleName("Type a tempo");
    typing_->setAlignment(Qt::AlignHCenter);
    typing_->hide();
    typing_->installEventFilter(this);
    connect(typing_, &QLineEdit::returnPressed, this, [this] { stopTyping(true); });
    captions_ = new QVBoxLayout;
    captions_->setSpacing(0);
    centre->addWidget(figures_);
    centre->addWidget(typing_);
    centre->addLayout(captions_);

    row->addStretch(1);
    row->addLayout(column(coarseDown, fineDown));
    row->addLayout(centre);
    row->addLayout(column(coarseUp, fineUp));
    row->addStretch(1);
    outer->addLayout(row);

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setAccessibleName("Tempo");
    slider_->setCursor(Qt::PointingHandCursor);
    slider_->setRange(shape.sliderMin, shape.sliderMax);
    // Only user moves reach change, because setBpm and setSliderRange block this signal while they
    // set the value.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { change(value); });
    outer->addWidget(slider_);
}

QPushButton* TempoControl::stepButton(double step, bool coarse)
{
    const bool up = step > 0;
    auto* button = new QPushButton(stepText(std::abs(step), up, coarse), this);
    button->setAccessibleName((up ? QStringLiteral("plus ") : QStringLiteral("minus ")) + tempoText(std::abs(step)) +
                              " bpm");
    button->setFixedSize(64, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setObjectName("tempoStep");
    // The step is taken from the tempo last shown, so at 120 bpm the "−5" button asks for 115.
    connect(button, &QPushButton::clicked, this, [this, step] { change(bpm_ + step); });
    return button;
}

void TempoControl::setBpm(double bpm)
{
    const QString text = tempoText(bpm);
    // The text is compared too, so a first setBpm(0) still fills the empty label even though bpm_
    // already starts at 0.
    if (bpm != bpm_ || figures_->text() != text) {
        bpm_ = bpm;
        figures_->setText(text);
        figures_->setAccessibleName(text + " bpm");
        // The figures are no control: screen readers are told of a new tempo in words.
        QAccessibleEvent announce(figures_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&announce);
    }
    const QSignalBlocker quiet(slider_);
    // The slider holds whole numbers within its own range: 102.9 rests at 103, and 700 with a
    // maximum of 600 rests at 600.
    slider_->setValue(static_cast<int>(std::lround(std::clamp<double>(bpm, slider_->minimum(), slider_->maximum()))));
}

void TempoControl::setSliderRange(int min, int max)
{
    const QSignalBlocker quiet(slider_);
    slider_->setRange(min, max);
    slider_->setValue(static_cast<int>(std::lround(std::clamp<double>(bpm_, min, max))));
}

QWidget* TempoControl::slider() const
{
    return slider_;
}

void TempoControl::setNarrow(bool narrow)
{
    // The figures shrink on narrow windows; on wide ones they keep room for four figures.
    figures_->setMinimumWidth(narrow ? 0 : 240);
    figures_->setProperty("narrow", narrow);
    figures_->style()->unpolish(figures_);
    figures_->style()->polish(figures_);
}

void TempoControl::change(double bpm)
{
    const double clamped = clampBpm(bpm);
    // A clamped value equal to the shown tempo, such as another + press at the clamp's maximum, is
    // not reported.
    if (clamped != bpm_ && onChange_)
        onChange_(clamped);
}

bool TempoControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == figures_ && event->type() == QEvent::MouseButtonDblClick) {
        startTyping();
        return true;
    }
    if (watched == typing_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            stopTyping(false);
            return true;
        }
        // Losing focus cancels the typing, just as Escape does.
        if (event->type() == QEvent::FocusOut && typing_->isVisible())
            stopTyping(false);
    }
    return false;
}

void TempoControl::startTyping()
{
    typing_->setText(figures_->text());
    // The line edit copies the label's height and font so the row does not jump when one replaces
    // the other.
    typing_->setFixedHeight(figures_->height());
    typing_->setFont(figures_->font());
    figures_->hide();
    typing_->show();
    typing_->selectAll();
    typing_->setFocus();
}

void TempoControl::stopTyping(bool apply)
{
    // Only a visible line edit has typing to end, so a second call, for instance a focus-out after
    // Return, does nothing.
    if (!typing_->isVisible())
        return;
    bool number = false;
    // A comma counts as the decimal point, so "102,5" reads as 102.5; text that is not a number
    // leaves `number` false.
    const double typed = typing_->text().trimmed().replace(',', '.').toDouble(&number);
    typing_->hide();
    figures_->show();
    if (apply && number && std::isfinite(typed))
        change(typed);
}
