// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes the window's images once, at build time, into the raw pixels that
// bakedimages.h describes:
//   bake_images <images directory> <output directory> <ratio>...
// reads backdrop.svg and setkovid-48.png and writes the backdrop rendered at
// each density given and the icon, as the window would make them itself.
// The icon's PNG is itself drawn from icon.svg (scripts/make-icon):
//   bake_images --icon <icon.svg> <output.png> <size>
// renders the drawing with a transparent background at size x size.

#include "bakedimages.h"
#include "layout.h"
#include "qtconvert.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool writeRaw(const QImage &image, QImage::Format format, const QString &path)
{
    const QImage pixels = image.convertToFormat(format);
    QFile file(path);
    if (pixels.isNull() || pixels.bytesPerLine() != pixels.width() * 4
        || !file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes())
               != pixels.sizeInBytes()) {
        std::fprintf(stderr, "bake_images: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int bakeResources(const QDir &in, const QDir &out, const QStringList &ratios)
{
    using namespace setkovid;
    const QSize client(twipsToPixels(Form1Window::Width), twipsToPixels(Form1Window::Height));
    for (const QString &text : ratios) {
        bool number = false;
        const qreal ratio = text.toDouble(&number);
        if (!number || ratio < 1) {
            std::fprintf(stderr, "bake_images: '%s' is not a density\n", qPrintable(text));
            return 2;
        }
        // At a whole density the pieces fall on whole window pixels; at any
        // other the window takes the picture as one piece (asOnePiece).
        const int whole = qRound(ratio);
        const int step = qFuzzyCompare(ratio, qreal(whole)) ? whole : 1;
        const QImage rendered = renderBackdrop(in.filePath(QStringLiteral("backdrop.svg")),
                                               client,
                                               toQColor(Form1Window::Background),
                                               ratio);
        const Backdrop backdrop = splitBackdrop(rendered, step);
        QFile file(out.filePath(bakedBackdropName(ratio)));
        // The pieces must give back the picture exactly.
        if (backdrop.whole().convertToFormat(QImage::Format_RGB32)
                != rendered.convertToFormat(QImage::Format_RGB32)
            || !file.open(QIODevice::WriteOnly) || !writeBackdrop(backdrop, file)) {
            std::fprintf(stderr, "bake_images: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    const QImage icon(in.filePath(QStringLiteral("setkovid-48.png")));
    if (icon.size() != IconSize) {
        std::fprintf(stderr,
                     "bake_images: the icon is not %dx%d\n",
                     IconSize.width(),
                     IconSize.height());
        return 1;
    }
    return writeRaw(icon, QImage::Format_ARGB32, out.filePath(bakedIconName())) ? 0 : 1;
}

int renderIcon(const QString &svgPath, const QString &pngPath, const QString &sizeText)
{
    bool valid = false;
    const int size = sizeText.toInt(&valid);
    QSvgRenderer svg(svgPath);
    if (!valid || size < 1 || !svg.isValid()) {
        std::fprintf(stderr,
                     "bake_images: cannot render %s at %s px\n",
                     qPrintable(svgPath),
                     qPrintable(sizeText));
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    return image.save(pngPath, "PNG") ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QLatin1String("--icon"))
        return renderIcon(args[1], args[2], args[3]);
    if (args.size() >= 2 && !args[0].startsWith(QLatin1String("--")))
        return bakeResources(QDir(args[0]), QDir(args[1]), args.mid(2));
    std::fprintf(stderr,
                 "usage: bake_images <images directory> <output directory> <ratio>...\n"
                 "       bake_images --icon <icon.svg> <output.png> <size>\n");
    return 2;
}
