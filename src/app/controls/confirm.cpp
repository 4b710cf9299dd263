/*
 * Asks a modal Yes/No question with No as the default button; only Yes returns true.
 */
#include "app/controls/confirm.h"

#include <QMessageBox>

bool confirm(const QString& question, QWidget* parent)
{
    return QMessageBox::question(parent, "Taktra", question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}
