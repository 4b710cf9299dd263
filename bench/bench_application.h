#pragma once
// The one QApplication of a benchmark program that builds widgets, made on first use.
// Run such programs with QT_QPA_PLATFORM=offscreen on a machine without a display.

#include <QApplication>

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
