#pragma once
// Saving a text as a file and opening a file as text, through the system's file chooser.
// Texts are UTF-8 both ways. Interface thread only.

#include <optional>
#include <string>

class QWidget;

// Offers `text` to the user as a file named `suggestedName` of the media type. Nothing when the
// file was written or the user cancelled; a message for the user when it could not be written.
std::optional<std::string> saveFile(const std::string& suggestedName, const std::string& text,
                                    const std::string& mediaType = "application/json", QWidget* parent = nullptr);

struct OpenedFile {
    std::string text;  // the whole file, a leading byte-order mark skipped
    std::string error; // for the user when the chosen file could not be read
};

// Lets the user choose a file matching `accept` (extensions and media types, comma-separated,
// such as ".json,application/json"); nothing when no file was chosen.
std::optional<OpenedFile> openFile(const std::string& accept, QWidget* parent = nullptr);

// Text files as the dialogs read and write them, for callers that already have a path.
OpenedFile readTextFile(const std::string& path);
std::optional<std::string> writeTextFile(const std::string& path, const std::string& text);
