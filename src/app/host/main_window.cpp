#include "app/host/main_window.h"

#include "app/controls/theme.h"
#include "app/shell/identity.h"

#include <QIcon>
#include <QVBoxLayout>

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/taktra-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QString::fromUtf8(identity::windowTitle));
    setWindowIcon(applicationIcon());
    setMinimumSize(minimumContentSize);
    resize(startSize);

    // The dark look is the window's, so its dialogs and messages share it.
    setStyleSheet(theme::styleSheet());
    // The shell's dark background shows before and behind any screen.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x07, 0x0A, 0x10));
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void MainWindow::setContent(QWidget* content)
{
    while (auto* item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout()->addWidget(content);
}
