#include "theme/app_icons.h"

#include "theme/app_fonts.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <cmath>

namespace {
constexpr std::array kIcons{
    AppIcons::alarmClock,
    AppIcons::arrowLeft,
    AppIcons::arrowRight,
    AppIcons::bell,
    AppIcons::briefcase,
    AppIcons::calendar,
    AppIcons::camera,
    AppIcons::check,
    AppIcons::chevronDown,
    AppIcons::chevronLeft,
    AppIcons::chevronRight,
    AppIcons::chevronUp,
    AppIcons::circle,
    AppIcons::circleExclamationPoint,
    AppIcons::checkCircle,
    AppIcons::playCircle,
    AppIcons::circleHelp,
    AppIcons::clock,
    AppIcons::copy,
    AppIcons::moreHorizontal,
    AppIcons::externalLink,
    AppIcons::eye,
    AppIcons::eyeOff,
    AppIcons::file,
    AppIcons::fileText,
    AppIcons::flag,
    AppIcons::filter,
    AppIcons::globe,
    AppIcons::gripVertical,
    AppIcons::hash,
    AppIcons::image,
    AppIcons::info,
    AppIcons::layoutGrid,
    AppIcons::link,
    AppIcons::list,
    AppIcons::lock,
    AppIcons::mail,
    AppIcons::maximize,
    AppIcons::menu,
    AppIcons::messageCircle,
    AppIcons::messageSquare,
    AppIcons::mic,
    AppIcons::monitor,
    AppIcons::pause,
    AppIcons::play,
    AppIcons::plus,
    AppIcons::refreshCw,
    AppIcons::search,
    AppIcons::send,
    AppIcons::settings,
    AppIcons::smartphone,
    AppIcons::square,
    AppIcons::squareCheckBig,
    AppIcons::star,
    AppIcons::target,
    AppIcons::trash2,
    AppIcons::trendingUp,
    AppIcons::triangleExclamationPoint,
    AppIcons::upload,
    AppIcons::user,
    AppIcons::users,
    AppIcons::video,
    AppIcons::videoOff,
    AppIcons::close,
    AppIcons::lightbulb,
    AppIcons::pencil,
    AppIcons::expand,
    AppIcons::shrink,
    AppIcons::circleCheck,
    AppIcons::megaphone,
    AppIcons::pin,
    AppIcons::rocket,
    AppIcons::slidersHorizontal,
    AppIcons::barChart3,
    AppIcons::pinOff,
    AppIcons::circleDot,
    AppIcons::newspaper,
    AppIcons::apple,
    AppIcons::messagesSquare,
    AppIcons::stars,
    AppIcons::arrowDownToLine,
    AppIcons::messageSquareText,
    // The cards' glyphs (WidgetGlyphs), found by their code point only.
    AppIcon{0xE038, "activity"},
    AppIcon{0xE041, "archive"},
    AppIcon{0xE04E, "at-sign"},
    AppIcon{0xE052, "banknote"},
    AppIcon{0xE05F, "book-open"},
    AppIcon{0xE088, "cloud"},
    AppIcon{0xE0F7, "inbox"},
    AppIcon{0xE110, "map"},
    AppIcon{0xE129, "package"},
    AppIcon{0xE14E, "scissors"},
    AppIcon{0xE156, "share-2"},
    AppIcon{0xE15B, "shopping-bag"},
    AppIcon{0xE1A0, "user-check"},
    AppIcon{0xE1D0, "list-checks"},
    AppIcon{0xE204, "wallet"},
    AppIcon{0xE25D, "egg"},
    AppIcon{0xE2AC, "chef-hat"},
    AppIcon{0xE2B9, "calendar-days"},
    AppIcon{0xE2C1, "bed"},
    AppIcon{0xE304, "calendar-clock"},
    AppIcon{0xE36E, "heart-pulse"},
    AppIcon{0xE37F, "plug"},
    AppIcon{0xE3B9, "footprints"},
    AppIcon{0xE3D3, "receipt"},
    AppIcon{0xE3E6, "warehouse"},
    AppIcon{0xE425, "workflow"},
    AppIcon{0xE468, "user-round"},
    AppIcon{0xE53D, "map-pinned"},
    AppIcon{0xE57D, "cctv"},
};

QByteArray tintedSvg(const AppIcon& icon, const QColor& color)
{
    static QHash<char16_t, QByteArray> sources;
    auto it = sources.find(icon.codePoint);
    if (it == sources.end()) {
        QFile file(AppIcons::resourcePath(icon));
        it = sources.insert(icon.codePoint,
                            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QByteArray svg = *it;
    if (svg.isEmpty()) {
        return svg;
    }
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    svg.replace("stroke-width=\"2\"",
                "stroke-width=\"" + QByteArray::number(AppIcons::kStrokeWidth) + "\"");
    return svg;
}
} // namespace

QList<AppIcon> AppIcons::all()
{
    return {kIcons.begin(), kIcons.end()};
}

std::optional<AppIcon> AppIcons::byCodePoint(char16_t codePoint)
{
    for (const AppIcon& icon : kIcons) {
        if (icon.codePoint == codePoint) {
            return icon;
        }
    }
    return std::nullopt;
}

QString AppIcons::resourcePath(const AppIcon& icon)
{
    return QStringLiteral(":/lucide/%1.svg").arg(QLatin1String(icon.name));
}

QString AppIcons::glyph(const AppIcon& icon)
{
    return QString(QChar(icon.codePoint));
}

QFont AppIcons::font(double pixelSize)
{
    QFont f(AppFonts::iconFamily());
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return f;
}

QPixmap AppIcons::pixmap(const AppIcon& icon, double size, const QColor& color,
                         qreal devicePixelRatio)
{
    const int device = std::max(1, int(std::lround(size * devicePixelRatio)));
    const QString key =
        QStringLiteral("%1/%2/%3").arg(int(icon.codePoint)).arg(device).arg(color.rgba());
    static QHash<QString, QPixmap> cache;
    if (const auto it = cache.constFind(key); it != cache.constEnd()) {
        return *it;
    }
    const QByteArray svg = tintedSvg(icon, color);
    if (svg.isEmpty()) {
        return {};
    }
    QSvgRenderer renderer(svg);
    QPixmap pm(device, device);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(color.alphaF());
        renderer.render(&p, QRectF(0, 0, device, device));
    }
    pm.setDevicePixelRatio(devicePixelRatio);
    if (cache.size() > 512) {
        cache.clear();
    }
    cache.insert(key, pm);
    return pm;
}

void AppIcons::paint(QPainter& painter, const QRectF& rect, const AppIcon& icon,
                     const QColor& color)
{
    const double side = std::min(rect.width(), rect.height());
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const QPixmap pm = pixmap(icon, side, color, ratio);
    if (pm.isNull()) {
        // No drawing: the line-icon font carries every code point.
        painter.save();
        painter.setFont(font(side));
        painter.setPen(color);
        painter.drawText(target, Qt::AlignCenter, glyph(icon));
        painter.restore();
        return;
    }
    painter.drawPixmap(target, pm, QRectF(pm.rect()));
}

QIcon AppIcons::icon(const AppIcon& icon, const QColor& color, int size)
{
    QIcon result;
    for (const qreal ratio : {1.0, 2.0}) {
        result.addPixmap(pixmap(icon, size, color, ratio));
    }
    return result;
}
