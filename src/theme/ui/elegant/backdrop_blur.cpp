#include "theme/ui/elegant/backdrop_blur.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Box widths whose three passes approximate a Gaussian of `sigma` (the usual rule for
// three-pass box blurs).
int boxWidth(double sigma)
{
    return std::max(1,
                    static_cast<int>(std::floor(sigma * 3.0 * std::sqrt(2.0 * M_PI) / 4.0 + 0.5)));
}

// One box pass along rows of `image` (ARGB32 premultiplied), window of `width` pixels centred
// (a width that is even leans one pixel to the left, as the rule intends).
void boxRows(QImage& image, int width)
{
    const int w = image.width();
    const int h = image.height();
    const int left = width / 2;
    const int right = width - left - 1;
    std::vector<QRgb> line(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(row, row + w, line.begin());
        int a = 0, r = 0, g = 0, b = 0;
        const auto at = [&](int x) { return line[static_cast<size_t>(std::clamp(x, 0, w - 1))]; };
        for (int x = -left; x <= right; ++x) {
            const QRgb p = at(x);
            a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int x = 0; x < w; ++x) {
            row[x] = qRgba(r / width, g / width, b / width, a / width);
            const QRgb out = at(x - left);
            const QRgb in = at(x + right + 1);
            a += qAlpha(in) - qAlpha(out), r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
        }
    }
}

QImage transposed(const QImage& image)
{
    QImage out(image.height(), image.width(), image.format());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            reinterpret_cast<QRgb*>(out.scanLine(x))[y] = row[x];
        }
    }
    return out;
}

} // namespace

QImage BackdropBlur::blurred(const QImage& source, double sigma)
{
    if (source.isNull() || sigma <= 0) {
        return source;
    }
    const double dpr = source.devicePixelRatio();
    const QSize half((source.width() + 1) / 2, (source.height() + 1) / 2);
    QImage work = source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                      .scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    work.setDevicePixelRatio(1);
    const int width = boxWidth(sigma * dpr / 2.0);
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(work, width);
    }
    work = transposed(work);
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(work, width);
    }
    work = transposed(work);
    QImage out = work.scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.setDevicePixelRatio(dpr);
    return out;
}

QImage BackdropBlur::grabBehind(QWidget* host, const QWidget* above)
{
    const double dpr = host->devicePixelRatioF();
    QImage image((QSizeF(host->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (QObject* child : host->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == above) {
            break;
        }
        if (widget && widget->isVisible()) {
            widget->render(&painter, widget->pos(), QRegion(),
                           QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    painter.end();
    return image;
}
