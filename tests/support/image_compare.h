#pragma once

#include <QColor>
#include <QImage>
#include <QRgb>
#include <QSize>

#include <algorithm>
#include <cstdlib>

namespace ImageCompare {

// The largest difference of any channel of any pixel of two images of one size.
inline int largestDifference(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(pa[x]) - qRed(pb[x])),
                                std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                std::abs(qBlue(pa[x]) - qBlue(pb[x])),
                                std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))});
        }
    }
    return largest;
}

// A canvas of `size` logical pixels at `ratio`, filled with `background`.
inline QImage canvas(const QSize& size, double ratio, const QColor& background)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    return image;
}

} // namespace ImageCompare
