#include "widgets/dashboard/briefing_rules.h"

#include "models/home_widget_preview.h"
#include "models/widget_action_queue.h"
#include "models/widget_tile_size.h"
#include "state/dashboard_widget_ordering.h"
#include "theme/strip_palette.h"
#include "utils/calendar_days.h"
#include "utils/json_read.h"

#include <QSet>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {
namespace BriefingRulesParts {

std::optional<QString> nonEmptyText(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value->get<std::string>());
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

const Json* mapAt(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    return value && value->is_object() ? value : nullptr;
}

bool hasContent(const HomeWidget& card)
{
    try {
        return HomeWidgetPreview::hasRenderableContent(card);
    } catch (...) {
        return false;
    }
}

template <class T, class Read> T readOr(Read read, T fallback)
{
    try {
        return read();
    } catch (...) {
        return fallback;
    }
}

QList<HomeWidgetPreviewItem> itemsOf(const HomeWidget& card)
{
    return readOr<QList<HomeWidgetPreviewItem>>(
        [&] { return HomeWidgetPreview::previewItems(card); }, {});
}

QList<SuggestedAction> actionsOf(const HomeWidget& card)
{
    return readOr<QList<SuggestedAction>>([&] { return HomeWidgetPreview::suggestedActions(card); },
                                          {});
}

std::optional<HomeWidgetAnalysis> analysisOf(const HomeWidget& card)
{
    return readOr<std::optional<HomeWidgetAnalysis>>(
        [&] { return HomeWidgetPreview::analysis(card); }, std::nullopt);
}

std::optional<ActionQueue> queueOf(const HomeWidget& card)
{
    return readOr<std::optional<ActionQueue>>([&] { return HomeWidgetPreview::actionQueue(card); },
                                              std::nullopt);
}

ElegantTone toneOf(PreviewTone tone)
{
    switch (tone) {
    case PreviewTone::critical:
        return ElegantTone::critical;
    case PreviewTone::warning:
        return ElegantTone::warning;
    case PreviewTone::success:
        return ElegantTone::success;
    case PreviewTone::info:
        return ElegantTone::info;
    case PreviewTone::neutral:
        break;
    }
    return ElegantTone::neutral;
}

QString counted(qint64 count, const char* unit)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(unit) +
           (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" ago");
}

} // namespace BriefingRulesParts
} // namespace

namespace BriefingRules {

using namespace BriefingRulesParts;

QString moduleIdOf(const HomeWidget& card)
{
    const std::optional<QString> shapeId = nonEmptyText(card.metadata(), "shapeId");
    if (!shapeId) {
        return card.id();
    }
    QString id = shapeId->mid(shapeId->lastIndexOf(u'.') + 1);
    id.replace(u'-', u'_');
    return id;
}

std::optional<QString> railLabel(const QString& moduleId)
{
    static const QHash<QString, QString> kLabels{
        {QStringLiteral("messaging_queue"), QStringLiteral("Direct messages waiting")},
        {QStringLiteral("engagement_queue"), QStringLiteral("Public comments waiting")},
        {QStringLiteral("inbox_queue"), QStringLiteral("Emails ready for your decision")},
        {QStringLiteral("reviews_queue"), QStringLiteral("Reviews to respond to")},
        {QStringLiteral("calendar_queue"), QStringLiteral("Calendar decisions")},
        {QStringLiteral("tasks"), QStringLiteral("Overdue tasks")},
        {QStringLiteral("party_voter_concerns_inbox"), QStringLiteral("Voter concerns inbox")},
        {QStringLiteral("party_issue_pulse"), QStringLiteral("Constituency issues")},
        {QStringLiteral("mandate_executions"), QStringLiteral("Engine activity")},
        {QStringLiteral("content_proposals"), QStringLiteral("Post ideas waiting")},
        {QStringLiteral("party_press_coverage"), QStringLiteral("Important developments")},
        {QStringLiteral("news_watch"), QStringLiteral("Stories to watch")},
        {QStringLiteral("marketing_signal"), QStringLiteral("Marketing signal")},
        {QStringLiteral("competitors"), QStringLiteral("Competitors active in 24h")},
        {QStringLiteral("mentions_dossier"), QStringLiteral("Mentions of you")},
        {QStringLiteral("special_days"), QStringLiteral("Special days this week")},
        {QStringLiteral("party_leader_spotlight"), QStringLiteral("Leader spotlight")},
    };
    const auto found = kLabels.constFind(moduleId);
    return found == kLabels.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QString moduleTitle(const HomeWidget& card)
{
    return railLabel(moduleIdOf(card)).value_or(card.title());
}

QHash<QString, int> assignModuleColors(const QList<HomeWidget>& cards)
{
    QHash<QString, int> colors;
    QSet<int> used;
    for (const HomeWidget& card : cards) {
        const QString id = moduleIdOf(card);
        if (colors.contains(id)) {
            continue;
        }
        int index = StripPalette::hashOf(id) % StripPalette::kSize;
        for (int steps = 0; used.contains(index) && steps < StripPalette::kSize; ++steps) {
            index = (index + 1) % StripPalette::kSize;
        }
        used.insert(index);
        colors.insert(id, index);
        if (used.size() == StripPalette::kSize) {
            used.clear();
            used.insert(index);
        }
    }
    return colors;
}

QColor colorForModule(const QString& moduleId, const QHash<QString, int>& colors)
{
    const auto found = colors.constFind(moduleId);
    return StripPalette::colorAt(
        found != colors.constEnd() ? *found : StripPalette::hashOf(moduleId) % StripPalette::kSize);
}

std::optional<qsizetype> pickHero(const QList<HomeWidget>& cards)
{
    std::optional<qsizetype> warning;
    std::optional<qsizetype> analysed;
    std::optional<qsizetype> queued;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const HomeWidget& card = cards.at(i);
        if (!hasContent(card)) {
            continue;
        }
        const QList<SuggestedAction> actions = actionsOf(card);
        if (!actions.isEmpty()) {
            if (actions.first().tone == PreviewTone::critical) {
                return i;
            }
            if (!warning && actions.first().tone == PreviewTone::warning) {
                warning = i;
            }
        }
        const Json& metadata = card.metadata();
        if (!analysed && mapAt(metadata, "analysis") && !itemsOf(card).isEmpty()) {
            analysed = i;
        }
        if (!queued) {
            if (const Json* queue = mapAt(metadata, "actionQueue")) {
                const Json* items = JsonRead::find(*queue, "items");
                if (items && items->is_array() && !items->empty()) {
                    queued = i;
                }
            }
        }
    }
    if (warning) {
        return warning;
    }
    return analysed ? analysed : queued;
}

HeroContent heroContent(const HomeWidget& card)
{
    HeroContent hero;
    const QList<SuggestedAction> actions = actionsOf(card);
    const QList<HomeWidgetPreviewItem> items = itemsOf(card);
    const std::optional<HomeWidgetAnalysis> analysis = analysisOf(card);
    const std::optional<SuggestedAction> first =
        actions.isEmpty() ? std::nullopt : std::optional<SuggestedAction>(actions.first());
    hero.tone = first ? toneOf(first->tone) : ElegantTone::neutral;
    const QString headline = analysis ? analysis->headline.value_or(QString()) : QString();
    const bool urgent =
        first && (first->tone == PreviewTone::critical || first->tone == PreviewTone::warning);
    if (urgent && !first->title.isEmpty()) {
        hero.title = first->title;
    } else if (!items.isEmpty() && !items.first().title().isEmpty()) {
        hero.title = items.first().title();
    } else if (first && !first->title.isEmpty()) {
        hero.title = first->title;
    } else if (!headline.isEmpty()) {
        hero.title = headline;
    } else {
        hero.title = card.title();
    }
    if (!headline.isEmpty()) {
        hero.seeing.append(headline);
    }
    if (analysis) {
        hero.seeing.append(analysis->bullets.mid(0, 2));
    }
    if (hero.seeing.isEmpty()) {
        if (!card.summary().isEmpty()) {
            hero.seeing.append(card.summary());
        }
        if (!items.isEmpty() && items.first().subtitle()) {
            hero.seeing.append(*items.first().subtitle());
        }
    }
    hero.seeing = hero.seeing.mid(0, 3);
    if (first && first->description && !first->description->isEmpty()) {
        hero.doingNext = first->description;
    }
    hero.actions = actions.mid(0, 3);
    return hero;
}

QList<RailEntry> railEntries(const QList<HomeWidget>& cards, const std::optional<QString>& heroId,
                             const DashboardConfigViewModel* config,
                             const ModuleShapeLookup& moduleShape)
{
    QList<RailEntry> entries;
    for (const HomeWidget& card : cards) {
        const QString moduleId = moduleIdOf(card);
        if (moduleId == QLatin1String("goals") ||
            !shouldRenderHomeWidget(card, config, moduleShape)) {
            continue;
        }
        RailEntry entry;
        entry.card = card;
        const QList<HomeWidgetPreviewItem> items = itemsOf(card);
        const std::optional<ActionQueue> queue = queueOf(card);
        const QList<ActionItem> queued = queue ? queue->items : QList<ActionItem>();
        entry.count = static_cast<int>(items.size() + queued.size());
        entry.label = railLabel(moduleId).value_or(card.title());
        const std::optional<HomeWidgetAnalysis> analysis = analysisOf(card);
        const QString headline = analysis ? analysis->headline.value_or(QString()) : QString();
        if (!headline.isEmpty()) {
            entry.detail = headline;
        } else if (!items.isEmpty()) {
            const QString subtitle = items.first().subtitle().value_or(QString());
            entry.detail = subtitle.isEmpty() ? items.first().title() : subtitle;
        } else if (!queued.isEmpty()) {
            entry.detail = queued.first().fields().context.value_or(queued.first().fields().source);
        } else if (!card.summary().isEmpty()) {
            entry.detail = card.summary();
        }
        entry.quiet = (heroId && *heroId == card.id()) || !hasContent(card);
        entries.append(std::move(entry));
    }
    return entries;
}

QList<RailBand> railBands(const QList<RailEntry>& entries)
{
    QList<RailBand> bands;
    for (auto& [area, members] :
         groupByWidgetArea(entries, [](const RailEntry& entry) { return entry.card; })) {
        RailBand band;
        if (area) {
            band.label = widgetAreaLabel(*area);
        }
        band.entries = std::move(members);
        bands.append(std::move(band));
    }
    return bands;
}

std::optional<HomeWidget> goalsCard(const QList<HomeWidget>& cards)
{
    for (const HomeWidget& card : cards) {
        if (moduleIdOf(card) == QLatin1String("goals") && !itemsOf(card).isEmpty()) {
            return card;
        }
    }
    return std::nullopt;
}

QString goalStatusOf(const HomeWidgetPreviewItem& item)
{
    if (const auto& meta = item.meta(); meta && meta->is_object()) {
        const Json* status = JsonRead::find(*meta, "status");
        if (status && status->is_string()) {
            return QString::fromStdString(status->get<std::string>());
        }
    }
    return QStringLiteral("active");
}

std::optional<QString> goalStatusLabel(const QString& status)
{
    static const QHash<QString, QString> kLabels{
        {QStringLiteral("pending"), QStringLiteral("Pending")},
        {QStringLiteral("active"), QStringLiteral("Active")},
        {QStringLiteral("on_pace"), QStringLiteral("On track")},
        {QStringLiteral("off_pace"), QStringLiteral("Behind pace")},
        {QStringLiteral("achieved"), QStringLiteral("Achieved")},
        {QStringLiteral("abandoned"), QStringLiteral("Abandoned")},
    };
    const auto found = kLabels.constFind(status);
    return found == kLabels.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<QString> daysToHorizonLabel(const HomeWidgetPreviewItem& item, const Timestamp& now)
{
    const auto& meta = item.meta();
    if (!meta || !meta->is_object()) {
        return std::nullopt;
    }
    const std::optional<QString> text = nonEmptyText(*meta, "horizonEnd");
    const std::optional<Timestamp> end = text ? Timestamp::parseIso8601(*text) : std::nullopt;
    if (!end) {
        return std::nullopt;
    }
    const qint64 days = calendarDaysBetween(now, *end);
    if (days > 0) {
        return QString::number(days) + QStringLiteral("d to go");
    }
    if (days < 0) {
        return QStringLiteral("overdue ") + QString::number(-days) + QLatin1Char('d');
    }
    return QStringLiteral("today");
}

std::optional<QString> anchorSubjectOf(const HomeWidgetPreviewItem& item)
{
    const auto& meta = item.meta();
    return meta && meta->is_object() ? nonEmptyText(*meta, "anchorSubjectId") : std::nullopt;
}

QString readModuleId(const HomeWidget& card)
{
    return nonEmptyText(card.metadata(), "module").value_or(moduleIdOf(card));
}

std::optional<QString> readSubjectId(const HomeWidget& card)
{
    const Json* instance = mapAt(card.metadata(), "widgetInstance");
    return instance ? nonEmptyText(*instance, "subjectId") : std::nullopt;
}

std::optional<QString> readSubjectName(const HomeWidget& card)
{
    const Json* subject = mapAt(card.metadata(), "subject");
    return subject ? nonEmptyText(*subject, "name") : std::nullopt;
}

QString windowLabel(BriefingTimeWindow window)
{
    switch (window) {
    case BriefingTimeWindow::today:
        return QStringLiteral("Today");
    case BriefingTimeWindow::yesterday:
        return QStringLiteral("Yesterday");
    case BriefingTimeWindow::lastWeek:
        return QStringLiteral("Last week");
    case BriefingTimeWindow::lastMonth:
        return QStringLiteral("Last month");
    }
    return {};
}

QString windowWire(BriefingTimeWindow window)
{
    switch (window) {
    case BriefingTimeWindow::today:
        return {};
    case BriefingTimeWindow::yesterday:
        return QStringLiteral("yesterday");
    case BriefingTimeWindow::lastWeek:
        return QStringLiteral("last_week");
    case BriefingTimeWindow::lastMonth:
        return QStringLiteral("last_month");
    }
    return {};
}

QString emptyReportMessage(BriefingTimeWindow window)
{
    switch (window) {
    case BriefingTimeWindow::yesterday:
        return QStringLiteral("No report for yesterday yet. I compile these overnight, so "
                              "tomorrow morning will have one.");
    case BriefingTimeWindow::lastWeek:
        return QStringLiteral("No report for last week yet. I put these together once the week "
                              "wraps up, so check back after it closes out.");
    case BriefingTimeWindow::lastMonth:
        return QStringLiteral("Your first monthly report lands after the month closes.");
    case BriefingTimeWindow::today:
        break;
    }
    return {};
}

QString reportAge(const Timestamp& moment, const Timestamp& now)
{
    const qint64 seconds = (now.toMicrosSinceEpoch() - moment.toMicrosSinceEpoch()) / 1000000;
    if (seconds < 60) {
        return QStringLiteral("just now");
    }
    if (seconds < 3600) {
        return counted(seconds / 60, "minute");
    }
    if (seconds < 86400) {
        return counted(seconds / 3600, "hour");
    }
    const qint64 days = seconds / 86400;
    if (days < 7) {
        return counted(days, "day");
    }
    if (days < 30) {
        return counted(days / 7, "week");
    }
    if (days >= 365) {
        return counted(days / 365, "year");
    }
    return counted(days / 30, "month");
}

} // namespace BriefingRules
