// Decodes the window's images once, at build time, into the raw pixels that
// bakedimages.h describes:
//   bake_images <images directory> <output directory>
// reads backdrop.svg and setkovid-48.png and writes the backdrop rendered at
// each baked density and the icon, as the window would make them itself.

#include "bakedimages.h"
#include "layout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool writeRaw(const QImage &image, QImage::Format format, const QString &path)
{
    const QImage pixels = image.convertToFormat(format);
    QFile file(path);
    if (pixels.isNull() || pixels.bytesPerLine() != pixels.width() * 4 || !file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes())
            != pixels.sizeInBytes()) {
        std::fprintf(stderr, "bake_images: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace setkovid;
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_images <images directory> <output directory>\n");
        return 2;
    }
    const QDir in(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QSize client(TwipsToPixels(Form1Window::Width), TwipsToPixels(Form1Window::Height));
    for (int ratio : BakedRatios) {
        if (!writeRaw(RenderBackdrop(in.filePath(QStringLiteral("backdrop.svg")), client, ratio),
                      QImage::Format_RGB32, out.filePath(BakedBackdropName(ratio))))
            return 1;
    }
    const QImage icon(in.filePath(QStringLiteral("setkovid-48.png")));
    if (icon.size() != IconSize) {
        std::fprintf(stderr, "bake_images: the icon is not %dx%d\n", IconSize.width(), IconSize.height());
        return 1;
    }
    return writeRaw(icon, QImage::Format_ARGB32, out.filePath(BakedIconName())) ? 0 : 1;
}
