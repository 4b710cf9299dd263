#include "app/controls/labelled_field.h"

#include "app/controls/theme.h"

#include <QLabel>
#include <QVBoxLayout>

LabelledField::LabelledField(const QString& label, QWidget* control, const QString& hint, QWidget* parent)
    : QWidget(parent), control_(control)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = new QLabel(label, this);
    theme::makeFieldLabel(title);
    // Screen readers name the control by its label and know the label belongs to it; a
    // drop-down would otherwise be known by its current item.
    title->setBuddy(control);
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(label);
    layout->addWidget(title);
    // Controls that grow take the field's width; the others keep their size at the left.
    const bool grows = control->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    layout->addWidget(control, 0, grows ? Qt::Alignment() : Qt::AlignLeft);
    hint_ = new QLabel(this);
    hint_->setObjectName("hint");
    hint_->setWordWrap(true);
    layout->addWidget(hint_);
    setHint(hint);
}

void LabelledField::setHint(const QString& hint)
{
    hint_->setText(hint);
    hint_->setVisible(!hint.isEmpty());
}
