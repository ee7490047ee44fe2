#include "state/widget_providers/mentions_dossier_widget_provider.h"

#include "utils/json_read.h"
#include "utils/timestamp.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

QString mentionsTotalPhrase(qint64 total)
{
    return ModuleRead::counted(total, QStringLiteral("mention"), QStringLiteral("mentions"));
}

// The platforms with mentions, most first, the first three as "<platform> <count>"; empty when
// none has any.
QString mentionsTopPlatforms(const Json& byPlatform)
{
    std::vector<std::pair<QString, const Json*>> entries;
    for (auto it = byPlatform.begin(); it != byPlatform.end(); ++it) {
        if (!it.value().is_number()) {
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("byPlatform"),
                                QStringLiteral("a count is not a number"));
        }
        if (it.value().get<double>() > 0) {
            entries.emplace_back(QString::fromStdString(it.key()), &it.value());
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.second->template get<double>() > b.second->template get<double>();
    });
    QStringList parts;
    for (const auto& [platform, value] : entries) {
        if (parts.size() == 3) {
            break;
        }
        parts.append(platform + QLatin1Char(' ') + JsonRead::textForm(*value));
    }
    return parts.join(QStringLiteral(" · "));
}

QString mentionsReportSummary(const Json* report)
{
    if (!report) {
        return QStringLiteral("No dossier yet");
    }
    const qint64 total = ModuleRead::integer(*report, "totalMentions");
    if (total == 0) {
        return QStringLiteral("No mentions found in this period");
    }
    const QString phrase = mentionsTotalPhrase(total);
    if (const Json* counters = ModuleRead::map(*report, "counters")) {
        const Json* sentiment = ModuleRead::map(*counters, "bySentiment");
        const qint64 urgent = ModuleRead::count(*counters, "urgent");
        const qint64 negative = sentiment ? ModuleRead::count(*sentiment, "negative") : 0;
        const qint64 positive = sentiment ? ModuleRead::count(*sentiment, "positive") : 0;
        QStringList parts{phrase};
        if (urgent >= 1) {
            parts.append(QStringLiteral("%1 urgent").arg(urgent));
        }
        if (negative > 0) {
            parts.append(QStringLiteral("%1 neg").arg(negative));
        }
        if (positive > 0) {
            parts.append(QStringLiteral("%1 pos").arg(positive));
        }
        if (parts.size() > 1) {
            return parts.join(QStringLiteral(" · "));
        }
    }
    const Json* byPlatform = ModuleRead::map(*report, "byPlatform");
    if (byPlatform && !byPlatform->empty()) {
        const QString top = mentionsTopPlatforms(*byPlatform);
        return top.isEmpty() ? phrase : phrase + QStringLiteral(" • ") + top;
    }
    return phrase;
}

QString mentionsTitle(const Json* report, bool pending)
{
    const std::optional<QString> subject =
        report ? ModuleRead::text(*report, "subjectName") : std::nullopt;
    const std::optional<QString> completed =
        report ? ModuleRead::text(*report, "completedAt") : std::nullopt;
    if (subject && !subject->isEmpty()) {
        const std::optional<Timestamp> when =
            completed && !completed->isEmpty() ? Timestamp::parseIso8601(*completed) : std::nullopt;
        if (when) {
            return QStringLiteral("Mentions of ") + *subject + QStringLiteral(" — ") +
                   when->toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        }
        return QStringLiteral("Mentions of ") + *subject;
    }
    return pending ? QStringLiteral("Mentions Dossier — In Progress")
                   : QStringLiteral("Mentions Dossier");
}

// The report's page; the id is one encoded path segment.
QString mentionsRoute(const Json* report)
{
    const std::optional<QString> id = report ? JsonRead::anyAsText(*report, "id") : std::nullopt;
    if (!id || id->isEmpty()) {
        return QStringLiteral("/mentions/current");
    }
    return QStringLiteral("/mentions/reports/") + QString::fromLatin1(QUrl::toPercentEncoding(*id));
}

} // namespace

MentionsDossierWidgetProvider::MentionsDossierWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("mentions_dossier"), 9,
                           QStringLiteral("MentionsDossierProvider"))
{
}

bool MentionsDossierWidgetProvider::offersCard(const Json& data) const
{
    return ModuleRead::flag(data, "hasReport").value_or(false) ||
           ModuleRead::has(data, "pendingReport");
}

HomeWidget MentionsDossierWidgetProvider::buildCard(const Json& data) const
{
    const bool hasReport = ModuleRead::flag(data, "hasReport").value_or(false);
    const bool pending = ModuleRead::map(data, "pendingReport") != nullptr;
    const Json* latest = ModuleRead::map(data, "latestReport");

    HomeWidget::Fields fields = baseFields(QStringLiteral("mentions_dossier_latest"), data);
    fields.title = mentionsTitle(latest, pending);
    fields.priority = WidgetPriority::medium;
    fields.color = WidgetColors::blue;
    fields.icon = WidgetGlyphs::atSign;
    fields.iconAsset = QStringLiteral("assets/icons/mentions.svg");
    fields.actionLabel = QStringLiteral("View Dossier");
    fields.actionRoute = mentionsRoute(latest);
    fields.subtitle = !pending || hasReport ? mentionsReportSummary(latest)
                                            : QStringLiteral("Dossier in progress");
    return HomeWidget(std::move(fields));
}
