#pragma once

#include <QObject>

#include <qcorotask.h>

#include <memory>
#include <vector>

class WidgetProvider;

// The orchestrator of the home dashboard cards: holds the registered card providers, ordered by
// priority, highest first. Stand-in: the card cache, the stream and the per-module data belong
// to the dashboard engine. Created and registered by AppModules; UI thread only.
class WidgetOrchestrator final : public QObject {
    Q_OBJECT
public:
    explicit WidgetOrchestrator(QObject* parent = nullptr);
    ~WidgetOrchestrator() override;

    // Prepares the orchestrator for use (opens the card cache, reads the dismissed cards). Runs
    // once; later calls finish at once until a team switch resets it.
    QCoro::Task<void> initialize();

    // Ignores a provider whose module id is already registered. Keeps the list ordered by
    // priority, highest first; equal priorities keep their registration order.
    void registerProvider(std::shared_ptr<WidgetProvider> provider);
    [[nodiscard]] const std::vector<std::shared_ptr<WidgetProvider>>& providers() const
    {
        return m_providers;
    }

    // Forgets what belongs to the workspace being left, so the next use initialises again.
    // The providers stay registered.
    QCoro::Task<void> resetForTeamSwitch();

private:
    std::vector<std::shared_ptr<WidgetProvider>> m_providers;
    bool m_initialized = false;
};
