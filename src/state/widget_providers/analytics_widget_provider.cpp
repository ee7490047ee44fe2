#include "state/widget_providers/analytics_widget_provider.h"

#include "utils/json_read.h"

#include <QStringList>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Below 1000 in decimal, else thousands to one decimal and "K" (a million reads "1000.0K").
QString analyticsCompact(qint64 n)
{
    if (n < 1000) {
        return QString::number(n);
    }
    return QString::number(static_cast<double>(n) / 1000.0, 'f', 1) + QLatin1Char('K');
}

QString analyticsCapitalize(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// One line per platform, the first three: marker, name and engagement.
QString analyticsPlatformLines(const Json* platforms)
{
    if (!platforms || platforms->empty()) {
        return QStringLiteral("Your social media performance summary");
    }
    QStringList lines;
    for (const Json& platform : *platforms) {
        if (lines.size() == 3) {
            break;
        }
        ModuleRead::requireMapEntry(platform, "platforms");
        const std::optional<QString> name = ModuleRead::text(platform, "platform");
        const Json* metrics = ModuleRead::map(platform, "metrics");
        const qint64 engagement = metrics ? ModuleRead::integer(*metrics, "engagement") : 0;
        const QString lower = name.value_or(QString()).toLower();
        QString marker = QStringLiteral("📱");
        if (lower == QLatin1String("twitter")) {
            marker = QStringLiteral("🐦");
        } else if (lower == QLatin1String("facebook")) {
            marker = QStringLiteral("📘");
        }
        lines.append(marker + QLatin1Char(' ') +
                     analyticsCapitalize(name.value_or(QStringLiteral("Platform"))) +
                     QStringLiteral(": ") + analyticsCompact(engagement));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

AnalyticsWidgetProvider::AnalyticsWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("analytics"), 10, QStringLiteral("AnalyticsProvider"))
{
}

bool AnalyticsWidgetProvider::offersCard(const Json&) const
{
    return true;
}

HomeWidget AnalyticsWidgetProvider::buildCard(const Json& data) const
{
    const Json* summary = ModuleRead::map(data, "summary");
    const qint64 engagement = summary ? ModuleRead::count(*summary, "totalEngagement") : 0;
    const double growth =
        summary ? JsonRead::optionalNumber(*summary, "growthRate").value_or(0.0) : 0.0;
    const qint64 followers = ModuleRead::count(data, "totalFollowers");
    const Json* platforms = ModuleRead::list(data, "platforms");
    const Json* analysis = ModuleRead::map(data, "analysis");
    const std::optional<QString> headline =
        analysis ? ModuleRead::text(*analysis, "headline") : std::nullopt;

    HomeWidget::Fields fields = baseFields(QStringLiteral("analytics_engagement"), data);
    fields.title = QStringLiteral("Social Media Analytics");
    fields.priority = WidgetPriority::medium;
    fields.color = WidgetColors::green;
    fields.icon = WidgetGlyphs::trendingUp;
    fields.iconAsset = QStringLiteral("assets/icons/trending_up.svg");
    fields.actionLabel = QStringLiteral("View Analytics");
    fields.actionRoute = QStringLiteral("/analytics");
    if (headline && !headline->trimmed().isEmpty()) {
        // Shown as sent, surrounding spaces included.
        fields.subtitle = headline;
    } else if (followers == 0 && engagement == 0) {
        fields.subtitle = QStringLiteral("No reach data yet");
    } else {
        QStringList parts;
        if (followers > 0) {
            parts.append(analyticsCompact(followers) + QStringLiteral(" followers"));
        }
        if (engagement > 0) {
            parts.append(analyticsCompact(engagement) + QStringLiteral(" engagement"));
        }
        if (growth > 0) {
            parts.append(QLatin1Char('+') + QString::number(growth, 'f', 1) + QLatin1Char('%'));
        }
        fields.subtitle = parts.join(QStringLiteral(" · "));
    }
    fields.description = analyticsPlatformLines(platforms);
    return HomeWidget(std::move(fields));
}
