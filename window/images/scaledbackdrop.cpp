// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program has no SVG renderer (Windows, the browser): a density
// that was not baked is drawn from the nearest baked one above, scaled
// smoothly, or from the densest one when the screen is denser still.
#include "bakedimages.h"

#include "imagememory.h"

#include <QDir>
#include <QRegularExpression>

#include <map>

namespace setkovid {

Backdrop unbakedBackdrop(QSize client, QColor /*field*/, qreal ratio)
{
    static const QRegularExpression bakedName(QStringLiteral("^backdrop@([0-9.]+)x\\.pieces$"));
    std::map<qreal, QString> baked;
    for (const QString &name : QDir(QStringLiteral(":/images")).entryList()) {
        const QRegularExpressionMatch match = bakedName.match(name);
        if (match.hasMatch())
            baked.emplace(match.captured(1).toDouble(), name);
    }
    if (baked.empty())
        exitWithLine("в программе нет фона окна, программа остановлена.\n");
    auto source = baked.lower_bound(ratio);
    if (source == baked.end())
        --source;
    const Backdrop from = bakedWindowBackdrop(client, source->first);
    if (from.pieces.empty())
        exitWithLine("фон окна в программе повреждён, программа остановлена.\n");
    QImage image = madeImage(from.whole()
                                 .scaled((QSizeF(client) * ratio).toSize(),
                                         Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32));
    image.setDevicePixelRatio(1);
    Backdrop backdrop;
    backdrop.field = from.field;
    backdrop.ratio = ratio;
    backdrop.size = image.size();
    backdrop.pieces.push_back({QPoint(0, 0), image});
    backdrop.standIn = true;
    return backdrop;
}

} // namespace setkovid
