#pragma once

// The document both PDF benchmarks open (bench_pdf_pages and its floor, bench_pdf_floor): 200 A4
// pages, each a heading, forty lines of text and a framed box; and the pixel sizes they share.

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <vector>

namespace bpd {

inline constexpr int kPages = 200;
inline constexpr int kWidth = 900;    // the panel's width at a common window size, in pixels
inline constexpr int kMarginsPx = 24; // the view's margins either side of a page
inline constexpr int kHeight = 800;   // the window's height

inline QByteArray makeDocument()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    const QSizeF size = writer.pageLayout().paintRectPixels(72).size();
    const double unit = size.width() / 60.0;
    for (int page = 0; page < kPages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        QFont heading = painter.font();
        heading.setPixelSize(int(unit * 2.2));
        painter.setFont(heading);
        painter.drawText(QPointF(unit * 4, unit * 5), QStringLiteral("Chapter %1").arg(page + 1));
        QFont body = heading;
        body.setPixelSize(int(unit * 1.1));
        painter.setFont(body);
        for (int line = 0; line < 40; ++line) {
            painter.drawText(QPointF(unit * 4, unit * (8 + line * 1.7)),
                             QStringLiteral("Line %1 of page %2: the quick brown fox jumps over "
                                            "the lazy dog, again and again.")
                                 .arg(line + 1)
                                 .arg(page + 1));
        }
        painter.drawRect(QRectF(unit * 4, unit * 78, unit * 52, unit * 6));
    }
    painter.end();
    return bytes;
}

inline double ms(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace bpd
