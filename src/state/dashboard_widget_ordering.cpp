#include "state/dashboard_widget_ordering.h"

#include "models/widget_failure.h"
#include "models/widget_tile_size.h"
#include "services/app_wide/widget_failure_bus.h"
#include "state/dashboard_config_view_model.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace {

struct OrderingFixedArea {
    const char* key;
    const char* heading;
};

constexpr std::array<OrderingFixedArea, 6> kOrderingFixedAreas{{
    {"money", "Money"},
    {"customers", "Customers"},
    {"marketing", "Marketing"},
    {"market_watch", "Market Watch"},
    {"operations", "Operations"},
    {"people", "People"},
}};

// Logs a card whose content cannot be read once per run, by id and the failing key only, and
// names it on the failure bus (which itself names each card once).
void orderingReportMalformed(const HomeWidget& card, const JsonReadError& error)
{
    static QSet<QString> logged;
    if (!logged.contains(card.id())) {
        logged.insert(card.id());
        consolePrint(lcDash(),
                     QStringLiteral("[DashboardWidgetOrdering] card ") + card.id() +
                         QStringLiteral(" skipped, unreadable content at ") +
                         (error.key().isEmpty() ? QStringLiteral("<root>") : error.key()));
    }
    WidgetFailure failure;
    failure.moduleId = card.id();
    failure.shapeId = card.metadataShapeId();
    failure.title = card.title();
    failure.message = WidgetFailure::kDefaultMessage;
    WidgetFailureBus::instance().announce(failure);
}

} // namespace

std::optional<QString> shapeIdForHomeWidget(const HomeWidget& card,
                                            const ModuleShapeLookup& moduleShape)
{
    if (auto shapeId = card.metadataShapeId()) {
        return shapeId;
    }
    return moduleShape ? moduleShape(card.id()) : std::nullopt;
}

bool shouldRenderHomeWidget(const HomeWidget& card, const DashboardConfigViewModel* config,
                            const ModuleShapeLookup& moduleShape)
{
    try {
        if (HomeWidgetPreview::hasRenderableContent(card)) {
            return true;
        }
    } catch (const JsonReadError& error) {
        orderingReportMalformed(card, error);
        return false;
    }
    if (!config || !config->isLoaded()) {
        return false;
    }
    const std::optional<QString> shapeId = shapeIdForHomeWidget(card, moduleShape);
    return shapeId && config->isSticky(*shapeId);
}

QList<HomeWidget> pinAnalyticsFirst(QList<HomeWidget> cards)
{
    std::optional<HomeWidget> first;
    std::optional<HomeWidget> second;
    QList<HomeWidget> rest;
    rest.reserve(cards.size());
    for (auto& card : cards) {
        if (!first && card.id().startsWith(QLatin1String("analytics"))) {
            first.emplace(std::move(card));
        } else if (!second && card.id().startsWith(QLatin1String("conversations"))) {
            second.emplace(std::move(card));
        } else {
            rest.append(std::move(card));
        }
    }
    QList<HomeWidget> ordered;
    ordered.reserve(cards.size());
    if (first) {
        ordered.append(std::move(*first));
    }
    if (second) {
        ordered.append(std::move(*second));
    }
    ordered.append(std::move(rest));
    return ordered;
}

QList<HomeWidget> orderHomeWidgetsForRender(QList<HomeWidget> cards,
                                            const DashboardConfigViewModel* config,
                                            const ModuleShapeLookup& moduleShape)
{
    if (!config || !config->isLoaded()) {
        return pinAnalyticsFirst(std::move(cards));
    }
    QHash<QString, qint64> orders;
    for (const auto& entry : config->visibleCustomizations()) {
        orders.insert(entry.shapeId(), entry.order());
    }
    QSet<QString> hidden;
    for (const auto& entry : config->customizations()) {
        if (entry.hidden()) {
            hidden.insert(entry.shapeId());
        }
    }
    struct Ranked {
        HomeWidget card;
        qint64 order;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(std::size_t(cards.size()));
    for (auto& card : cards) {
        const std::optional<QString> shapeId = shapeIdForHomeWidget(card, moduleShape);
        if (shapeId && hidden.contains(*shapeId)) {
            continue;
        }
        const qint64 order =
            shapeId ? orders.value(*shapeId, kUnplacedWidgetOrder) : kUnplacedWidgetOrder;
        ranked.push_back({std::move(card), order});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.order < b.order; });
    QList<HomeWidget> ordered;
    ordered.reserve(qsizetype(ranked.size()));
    for (auto& entry : ranked) {
        ordered.append(std::move(entry.card));
    }
    return ordered;
}

std::optional<QString> areaForHomeWidget(const HomeWidget& card)
{
    std::optional<QString> area = JsonRead::lenientText(card.metadata(), "area");
    if (!area || area->isEmpty()) {
        return std::nullopt;
    }
    return area;
}

QString widgetAreaLabel(const QString& area)
{
    for (const auto& fixed : kOrderingFixedAreas) {
        if (area == QLatin1String(fixed.key)) {
            return QString::fromLatin1(fixed.heading);
        }
    }
    QStringList words;
    for (const QString& part : area.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
        words.append(part.left(1).toUpper() + part.mid(1));
    }
    return words.join(QLatin1Char(' '));
}

QList<std::pair<std::optional<QString>, QList<qsizetype>>>
groupWidgetAreaKeys(const QList<std::optional<QString>>& areas)
{
    QList<qsizetype> unplaced;
    std::map<QString, QList<qsizetype>> byArea;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const std::optional<QString>& area = areas.at(i);
        if (!area || area->isEmpty()) {
            unplaced.append(i);
        } else {
            byArea[*area].append(i);
        }
    }
    QList<std::pair<std::optional<QString>, QList<qsizetype>>> groups;
    if (!unplaced.isEmpty()) {
        groups.append({std::nullopt, std::move(unplaced)});
    }
    for (const auto& fixed : kOrderingFixedAreas) {
        const auto found = byArea.find(QString::fromLatin1(fixed.key));
        if (found != byArea.end()) {
            groups.append({found->first, std::move(found->second)});
            byArea.erase(found);
        }
    }
    // QString's operator< compares UTF-16 code units: the character-code order.
    for (auto& [area, positions] : byArea) {
        groups.append({area, std::move(positions)});
    }
    return groups;
}

QList<WidgetAreaSection> groupWidgetIndicesByArea(const QList<int>& positions,
                                                  const QList<HomeWidget>& cards)
{
    QList<int> kept;
    for (const int position : positions) {
        if (position >= 0 && position < cards.size()) {
            kept.append(position);
        }
    }
    QList<WidgetAreaSection> sections;
    const auto groups = groupByWidgetArea(
        kept, [&cards](int position) -> const HomeWidget& { return cards.at(position); });
    for (const auto& [area, members] : groups) {
        sections.append({area, members});
    }
    return sections;
}
