#pragma once

#include "models/home_widget.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <memory>

// The data of one dashboard module as the orchestrator holds it (an object), or null when it
// holds none for the module. Shared: the orchestrator may replace its own copy while a provider
// still reads this one.
using ModuleData = std::shared_ptr<const nlohmann::ordered_json>;

// A source of the home cards of one dashboard module, registered with the WidgetOrchestrator.
// The orchestrator hands each call the module's data it holds; providers build the cards'
// metadata with buildWidgetMetadata and keep nothing between calls. An exception thrown by
// hasWidgets or getWidgets costs only this provider's cards of that collection.
class WidgetProvider {
public:
    virtual ~WidgetProvider() = default;

    // Unique among the registered providers, and a prefix of every card id the provider makes.
    [[nodiscard]] virtual QString moduleId() const = 0;
    // Registered providers stay sorted by it, highest first; cards are collected in that order.
    [[nodiscard]] virtual int priority() const = 0;
    // Whether the provider has cards for `data`; false when it is null. When false, getWidgets
    // is not called.
    [[nodiscard]] virtual QCoro::Task<bool> hasWidgets(ModuleData data) = 0;
    // The provider's cards of `data`, in its own order.
    [[nodiscard]] virtual QCoro::Task<QList<HomeWidget>> getWidgets(ModuleData data) = 0;
    // The user tapped one of this provider's cards.
    virtual QCoro::Task<void> onWidgetTapped(QString cardId) = 0;
    // Told after the orchestrator recorded the dismissal of one of this provider's cards.
    virtual QCoro::Task<void> onWidgetDismissed(QString cardId) = 0;

protected:
    WidgetProvider() = default;
    WidgetProvider(const WidgetProvider&) = default;
    WidgetProvider& operator=(const WidgetProvider&) = default;
};
