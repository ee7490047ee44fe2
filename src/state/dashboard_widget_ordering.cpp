#include "state/dashboard_widget_ordering.h"

#include "services/service_locator.h"
#include "services/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"

#include <algorithm>

std::optional<QString> shapeIdForHomeWidget(const HomeWidget& card)
{
    if (auto shapeId = card.metadataShapeId()) {
        return shapeId;
    }
    return ServiceLocator::instance().widgetOrchestrator().getShapeIdForModule(card.id());
}

namespace {
// The shape id without asking the orchestrator when none is registered.
std::optional<QString> knownShapeId(const HomeWidget& card)
{
    try {
        return shapeIdForHomeWidget(card);
    } catch (const std::logic_error&) {
        return card.metadataShapeId();
    }
}

void moveFirstWithPrefix(QList<HomeWidget>& cards, const QString& prefix, qsizetype to)
{
    for (qsizetype i = to; i < cards.size(); ++i) {
        if (cards.at(i).id().startsWith(prefix)) {
            cards.move(i, to);
            return;
        }
    }
}
} // namespace

bool shouldRenderHomeWidget(const HomeWidget& card, const DashboardConfigViewModel* config)
{
    if (card.hasRenderableContent()) {
        return true;
    }
    if (!config || !config->isLoaded()) {
        return false;
    }
    const auto shapeId = knownShapeId(card);
    const auto* entry = shapeId ? config->customizationFor(*shapeId) : nullptr;
    return entry && entry->sticky;
}

QList<HomeWidget> orderHomeWidgetsForRender(QList<HomeWidget> cards,
                                            const DashboardConfigViewModel* config)
{
    if (!config || !config->isLoaded()) {
        moveFirstWithPrefix(cards, QStringLiteral("analytics"), 0);
        const bool analyticsFirst =
            !cards.isEmpty() && cards.first().id().startsWith(QStringLiteral("analytics"));
        moveFirstWithPrefix(cards, QStringLiteral("conversations"), analyticsFirst ? 1 : 0);
        return cards;
    }
    struct Ranked {
        HomeWidget card;
        std::optional<qint64> order;
    };
    std::vector<Ranked> ranked;
    for (auto& card : cards) {
        const auto shapeId = knownShapeId(card);
        const auto* entry = shapeId ? config->customizationFor(*shapeId) : nullptr;
        if (entry && entry->hidden) {
            continue;
        }
        ranked.push_back({std::move(card), entry ? std::optional(entry->order) : std::nullopt});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.order && b.order) {
            return *a.order < *b.order;
        }
        return a.order.has_value() && !b.order.has_value();
    });
    QList<HomeWidget> ordered;
    ordered.reserve(static_cast<qsizetype>(ranked.size()));
    for (auto& entry : ranked) {
        ordered.append(std::move(entry.card));
    }
    return ordered;
}
