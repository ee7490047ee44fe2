#pragma once

#include <QString>

// A source of one kind of home dashboard card, registered with the WidgetOrchestrator.
class WidgetProvider {
public:
    virtual ~WidgetProvider() = default;

    // Unique among the registered providers.
    [[nodiscard]] virtual QString moduleId() const = 0;
    // Higher comes first on the dashboard.
    [[nodiscard]] virtual int priority() const = 0;

protected:
    WidgetProvider() = default;
    WidgetProvider(const WidgetProvider&) = default;
    WidgetProvider& operator=(const WidgetProvider&) = default;
};
