#pragma once
// The one application window. Its content is the shell's; the window only frames it.
// Interface thread only.

#include <QWidget>

class MainWindow : public QWidget {
public:
    static constexpr QSize startSize{1180, 820};
    static constexpr QSize minimumContentSize{360, 560};

    explicit MainWindow(QWidget* parent = nullptr);

    // Puts the shell's content in the window, covering the whole content area.
    void setContent(QWidget* content);
};
