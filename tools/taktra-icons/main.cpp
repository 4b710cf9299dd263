// Renders the logo SVG into square PNG icons: taktra-icons <logo.svg> <out-dir> <size>...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: taktra-icons <logo.svg> <out-dir> <size>...\n");
        return 2;
    }
    // The platform is set before QGuiApplication is built, so the tool can render with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "taktra-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    // Each size argument writes one file, such as taktra-256.png; the first failed save stops with
    // status 1 and leaves earlier files in place.
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The image starts uninitialised, so it is cleared to transparent where the SVG draws
        // nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The SVG is scaled to fill the whole square image.
        svg.render(&painter);
        // Painting must end before the image is saved.
        painter.end();
        const QString file = out.filePath(QStringLiteral("taktra-%1.png").arg(size));
        if (!image.save(file)) {
            std::fprintf(stderr, "taktra-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
