#pragma once
// Asking before something that cannot be undone. Interface thread only.

class QString;
class QWidget;

// Asks `question` with Yes and No; true on Yes.
bool confirm(const QString& question, QWidget* parent);
