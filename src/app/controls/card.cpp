#include "app/controls/card.h"

#include <QLabel>
#include <QVBoxLayout>

Card::Card(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName("card");
    setAttribute(Qt::WA_StyledBackground);
    body_ = new QVBoxLayout(this);
    body_->setSpacing(16);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, this);
        heading->setObjectName("cardTitle");
        body_->addWidget(heading);
    }
    setNarrow(false);
}

void Card::setNarrow(bool narrow)
{
    const int padding = narrow ? 16 : 24;
    body_->setContentsMargins(padding, padding, padding, padding);
}
