#include "state/widget_providers/sm_activity_widget_provider.h"

#include <QStringList>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// From a million "2.5M", from a thousand "15.3K", below that in decimal.
QString smActivityCompact(qint64 n)
{
    if (n >= 1000000) {
        return QString::number(static_cast<double>(n) / 1000000.0, 'f', 1) + QLatin1Char('M');
    }
    if (n < 1000) {
        return QString::number(n);
    }
    return QString::number(static_cast<double>(n) / 1000.0, 'f', 1) + QLatin1Char('K');
}

QString smActivityPlatformName(const std::optional<QString>& key)
{
    const QString lower = key.value_or(QString()).toLower();
    if (lower.isEmpty()) {
        return QStringLiteral("Platform");
    }
    if (lower == QLatin1String("twitter")) {
        return QStringLiteral("X");
    }
    if (lower == QLatin1String("linkedin")) {
        return QStringLiteral("LinkedIn");
    }
    if (lower == QLatin1String("facebook")) {
        return QStringLiteral("Facebook");
    }
    if (lower == QLatin1String("instagram")) {
        return QStringLiteral("Instagram");
    }
    if (lower == QLatin1String("youtube")) {
        return QStringLiteral("YouTube");
    }
    return key->left(1).toUpper() + key->mid(1);
}

QString smActivityPlatformLines(const Json* platforms)
{
    if (!platforms || platforms->empty()) {
        return QStringLiteral("No posts tracked yet");
    }
    QStringList lines;
    for (const Json& platform : *platforms) {
        if (lines.size() == 3) {
            break;
        }
        ModuleRead::requireMapEntry(platform, "platforms");
        const qint64 posts = ModuleRead::count(platform, "postsThisWeek");
        lines.append(smActivityPlatformName(ModuleRead::text(platform, "platform")) +
                     QStringLiteral(": ") +
                     ModuleRead::counted(posts, QStringLiteral("post this week"),
                                         QStringLiteral("posts this week")));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

SmActivityWidgetProvider::SmActivityWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("sm_activity"), 9, QStringLiteral("SmActivityProvider"))
{
}

bool SmActivityWidgetProvider::offersCard(const Json&) const
{
    return true;
}

HomeWidget SmActivityWidgetProvider::buildCard(const Json& data) const
{
    const qint64 posts = ModuleRead::listSize(data, "previewItems");
    const qint64 views = ModuleRead::count(data, "totalImpressionsThisWeek");
    const qint64 change = ModuleRead::count(data, "weeklyDeltaPct");
    const Json* platforms = ModuleRead::list(data, "platforms");

    HomeWidget::Fields fields = baseFields(QStringLiteral("sm_activity_recent"), data);
    fields.title = QStringLiteral("Your SM Activity");
    fields.priority = WidgetPriority::medium;
    fields.color = WidgetColors::blue;
    fields.icon = WidgetGlyphs::share;
    fields.actionLabel = QStringLiteral("View Posts");
    fields.actionRoute = QStringLiteral("/analytics");
    if (posts == 0 && views == 0) {
        fields.subtitle = QStringLiteral("Quiet week — nothing posted in the last 7 days");
    } else {
        QStringList parts;
        if (posts > 0) {
            parts.append(ModuleRead::counted(posts, QStringLiteral("recent post"),
                                             QStringLiteral("recent posts")));
        }
        if (views > 0) {
            parts.append(smActivityCompact(views) + QStringLiteral(" views this week"));
        }
        if (change > 0) {
            parts.append(QStringLiteral("+%1% vs last week").arg(change));
        } else if (change < 0) {
            parts.append(QStringLiteral("%1% vs last week").arg(change));
        }
        fields.subtitle = parts.join(QStringLiteral(" · "));
    }
    fields.description = smActivityPlatformLines(platforms);
    return HomeWidget(std::move(fields));
}
