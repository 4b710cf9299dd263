#pragma once
// "Export audio…": asks the format, the rate and the length (ExportDialog), then where to save
// the file, then renders it on a thread of its own while a progress dialog shows how far it
// has come and offers Cancel. A failure is told in a message with the system's reason; a
// cancelled or failed export leaves no file behind. Interface thread only.

#include "app/export/export_source.h"

#include <optional>
#include <string>

class AppContext;
class QWidget;

// The whole export of `source`, with the mix as it is set now.
void exportAudio(QWidget* parent, AppContext& context, const ExportSource& source);

// Renders the request off the interface thread, which goes on running its event loop under the
// window-modal progress dialog. The message for the user when the export failed; nothing when
// the file was written or the user cancelled.
std::optional<std::string> renderWithProgress(QWidget* parent, const ExportRequest& request);
