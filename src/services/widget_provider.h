#pragma once

#include "models/home_widget.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

// A source of the home cards of one dashboard module, registered with the WidgetOrchestrator.
// Providers read their module's data from the orchestrator (getModuleData) and build the cards'
// metadata with buildWidgetMetadata; they keep nothing between calls. An exception thrown by
// hasWidgets or getWidgets costs only this provider's cards of that collection.
class WidgetProvider {
public:
    virtual ~WidgetProvider() = default;

    // Unique among the registered providers, and a prefix of every card id the provider makes.
    [[nodiscard]] virtual QString moduleId() const = 0;
    // Registered providers stay sorted by it, highest first; cards are collected in that order.
    [[nodiscard]] virtual int priority() const = 0;
    // Whether the provider has cards now; false when its module has no data. When false,
    // getWidgets is not called.
    [[nodiscard]] virtual QCoro::Task<bool> hasWidgets() = 0;
    // The provider's cards, in its own order.
    [[nodiscard]] virtual QCoro::Task<QList<HomeWidget>> getWidgets() = 0;
    // The user tapped one of this provider's cards.
    virtual QCoro::Task<void> onWidgetTapped(QString cardId) = 0;
    // Told after the orchestrator recorded the dismissal of one of this provider's cards.
    virtual QCoro::Task<void> onWidgetDismissed(QString cardId) = 0;

protected:
    WidgetProvider() = default;
    WidgetProvider(const WidgetProvider&) = default;
    WidgetProvider& operator=(const WidgetProvider&) = default;
};
