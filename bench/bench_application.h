#pragma once
// The one QApplication of a benchmark program that builds widgets, made on first use, and an
// empty folder for the store of the window it builds.
// Run such programs with QT_QPA_PLATFORM=offscreen on a machine without a display.

#include <QApplication>

#include <filesystem>

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// `folder`, emptied (made if missing).
inline const std::filesystem::path& emptyFolder(const std::filesystem::path& folder)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
