/*
 * Builds the card's button and the hint below it. Each press calls the source function and passes
 * its result to exportAudio, with the card's top-level window as the parent.
 */
#include "app/export/export_card.h"

#include "app/export/export_audio.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ExportCard::ExportCard(AppContext& context, std::function<ExportSource()> source, const QString& hint, QWidget* parent)
    : Card({}, parent)
{
    auto* button = new QPushButton(QString::fromUtf8("Export audio…"), this);
    button->setAccessibleName(button->text());
    // The one hint is used twice: as the button's accessible description and as the visible note
    // under it.
    button->setAccessibleDescription(hint);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this,
            [this, &context, source = std::move(source)] { exportAudio(window(), context, source()); });
    body()->addWidget(button);
    auto* note = new QLabel(hint, this);
    note->setObjectName("hint");
    note->setWordWrap(true);
    body()->addWidget(note);
}
