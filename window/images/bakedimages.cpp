// SPDX-License-Identifier: GPL-3.0-or-later
#include "bakedimages.h"

#include "imagememory.h"

#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace setkovid {

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/images/") + name;
}

// A baked image of the resources, or a null image when there is none of that
// size. Its pixels are the resource's bytes, copied only if it is drawn on.
QImage bakedImage(const QString &name, QSize size, QImage::Format format)
{
    const QResource resource(resourcePath(name));
    if (!resource.isValid())
        return {};
    auto *bytes = new QByteArray(resource.uncompressedData());
    if (bytes->size() != qsizetype(size.width()) * size.height() * 4) {
        delete bytes;
        return {};
    }
    return QImage(
        reinterpret_cast<uchar *>(bytes->data()),
        size.width(),
        size.height(),
        size.width() * 4,
        format,
        [](void *owned) { delete static_cast<QByteArray *>(owned); },
        bytes);
}

// A baked backdrop is 32-bit words: the field colour, the width and height,
// the number of pieces, then x, y, width and height of each piece, then the
// pixels of each piece, row by row.
using Word = std::uint32_t;
constexpr int HeaderWords = 4;
constexpr int PieceWords = 4;

// Rows (or columns) [first, last] that hold something other than the field,
// runs closer than `gap` joined.
struct Run
{
    int first;
    int last;
};
template<typename Holds>
std::vector<Run> runsOf(int count, int gap, Holds holds)
{
    std::vector<Run> runs;
    for (int i = 0; i < count; ++i) {
        if (!holds(i))
            continue;
        if (!runs.empty() && i - runs.back().last <= gap)
            runs.back().last = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

// The baked backdrop in the resources, or none when it is missing or not of
// the size asked for. Its pieces' pixels are the resource's own bytes when
// the resource is stored as it is, as the build stores it.
Backdrop bakedBackdrop(const QString &name, QSize size, qreal ratio)
{
    const QResource resource(resourcePath(name));
    if (!resource.isValid())
        return {};
    const bool inPlace = resource.compressionAlgorithm() == QResource::NoCompression
                         && reinterpret_cast<std::uintptr_t>(resource.data()) % alignof(Word) == 0;
    const QByteArray unpacked = inPlace ? QByteArray() : resource.uncompressedData();
    const uchar *bytes = inPlace ? resource.data()
                                 : reinterpret_cast<const uchar *>(unpacked.constData());
    const qsizetype length = inPlace ? resource.size() : unpacked.size();
    const auto *words = reinterpret_cast<const Word *>(bytes);
    if (length < HeaderWords * qsizetype(sizeof(Word))
        || QSize(int(words[1]), int(words[2])) != size)
        return {};
    Backdrop backdrop;
    backdrop.field = words[0];
    backdrop.ratio = ratio;
    backdrop.size = size;
    const qsizetype count = words[3];
    qsizetype offset = (HeaderWords + count * PieceWords) * qsizetype(sizeof(Word));
    for (qsizetype i = 0; i < count; ++i) {
        const Word *piece = words + HeaderWords + i * PieceWords;
        const QRect place{int(piece[0]), int(piece[1]), int(piece[2]), int(piece[3])};
        const qsizetype pieceBytes = qsizetype(place.width()) * place.height() * 4;
        if (offset + pieceBytes > length || !QRect(QPoint(0, 0), size).contains(place))
            return {};
        QImage pixels(bytes + offset,
                      place.width(),
                      place.height(),
                      place.width() * 4,
                      QImage::Format_RGB32);
        backdrop.pieces.push_back({place.topLeft(), inPlace ? pixels : madeImage(pixels.copy())});
        offset += pieceBytes;
    }
    return backdrop;
}

} // namespace

QString bakedBackdropName(qreal ratio)
{
    // The shortest decimal that reads back as the density, as the page
    // writes it too: Firefox's 60/34 is "1.7647058823529411".
    return QStringLiteral("backdrop@%1x.pieces")
        .arg(QString::number(ratio, 'g', QLocale::FloatingPointShortest));
}

QString bakedIconName()
{
    return QStringLiteral("setkovid-48.argb32");
}

QImage Backdrop::whole() const
{
    if (pieces.size() == 1 && pieces.front().at.isNull() && pieces.front().pixels.size() == size) {
        // Another density than the piece's is a copy of the piece.
        QImage image = pieces.front().pixels;
        image.setDevicePixelRatio(ratio);
        return madeImage(image);
    }
    QImage image = madeImage(QImage(size, QImage::Format_RGB32));
    image.fill(field);
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Piece &piece : pieces)
            p.drawImage(piece.at, piece.pixels);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

Backdrop splitBackdrop(const QImage &whole, int step)
{
    // Pieces are placed in device pixels: the image at ratio 1, a copy.
    QImage image = whole.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    image = madeImage(image);
    QHash<QRgb, qsizetype> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x]];
    }
    Backdrop backdrop;
    backdrop.field
        = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
              return a.second < b.second;
          })->first;
    backdrop.ratio = whole.devicePixelRatio();
    backdrop.size = image.size();
    const auto other = [&](int x, int y) {
        return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x] != backdrop.field;
    };
    // Pieces apart by less than this are kept as one.
    const int gap = 8 * step;
    const auto down = [step](int v) { return v / step * step; };
    const auto up = [step](int v) { return (v + step - 1) / step * step; };
    const auto rowHolds = [&](int y, int left, int right) {
        for (int x = left; x <= right; ++x)
            if (other(x, y))
                return true;
        return false;
    };
    for (const Run band :
         runsOf(image.height(), gap, [&](int y) { return rowHolds(y, 0, image.width() - 1); })) {
        const auto columnHolds = [&](int x) {
            for (int y = band.first; y <= band.last; ++y)
                if (other(x, y))
                    return true;
            return false;
        };
        for (const Run columns : runsOf(image.width(), gap, columnHolds)) {
            int top = band.first;
            while (!rowHolds(top, columns.first, columns.last))
                ++top;
            int bottom = band.last;
            while (!rowHolds(bottom, columns.first, columns.last))
                --bottom;
            const QRect place(QPoint(down(columns.first), down(top)),
                              QPoint(std::min(up(columns.last + 1), image.width()) - 1,
                                     std::min(up(bottom + 1), image.height()) - 1));
            backdrop.pieces.push_back({place.topLeft(), madeImage(image.copy(place))});
        }
    }
    return backdrop;
}

bool writeBackdrop(const Backdrop &backdrop, QIODevice &out)
{
    std::vector<Word> words{backdrop.field,
                            Word(backdrop.size.width()),
                            Word(backdrop.size.height()),
                            Word(backdrop.pieces.size())};
    for (const Backdrop::Piece &piece : backdrop.pieces)
        words.insert(words.end(),
                     {Word(piece.at.x()),
                      Word(piece.at.y()),
                      Word(piece.pixels.width()),
                      Word(piece.pixels.height())});
    const auto write = [&out](const void *data, qsizetype size) {
        return out.write(static_cast<const char *>(data), size) == size;
    };
    if (!write(words.data(), qsizetype(words.size() * sizeof(Word))))
        return false;
    for (const Backdrop::Piece &piece : backdrop.pieces) {
        const QImage pixels = piece.pixels.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            if (!write(pixels.constScanLine(y), qsizetype(pixels.width()) * 4))
                return false;
    }
    return true;
}

Backdrop bakedWindowBackdrop(QSize client, qreal ratio)
{
    Backdrop backdrop = bakedBackdrop(bakedBackdropName(ratio),
                                      (QSizeF(client) * ratio).toSize(),
                                      ratio);
    const int whole = qRound(ratio);
    const bool wholeNumber = whole >= 1 && qFuzzyCompare(ratio, qreal(whole));
    return wholeNumber || backdrop.pieces.empty() ? backdrop : asOnePiece(backdrop);
}

Backdrop windowBackdrop(QSize client, QColor field, qreal ratio)
{
    Backdrop backdrop = bakedWindowBackdrop(client, ratio);
    return backdrop.pieces.empty() ? unbakedBackdrop(client, field, ratio) : backdrop;
}

Backdrop asOnePiece(const Backdrop &backdrop)
{
    Backdrop one;
    one.field = backdrop.field;
    one.ratio = backdrop.ratio;
    one.size = backdrop.size;
    // At ratio 1, a copy where the whole is a baked piece itself.
    QImage image = backdrop.whole();
    image.setDevicePixelRatio(1);
    one.pieces.push_back({QPoint(0, 0), madeImage(image)});
    return one;
}

QIcon programIcon()
{
    const QImage image = bakedImage(bakedIconName(), IconSize, QImage::Format_ARGB32);
    if (image.isNull())
        return QIcon(resourcePath(QStringLiteral("setkovid-48.png")));
    const QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.isNull())
        exitForLackOfMemory();
    return QIcon(pixmap);
}

} // namespace setkovid
