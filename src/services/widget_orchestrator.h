#pragma once

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>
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

    // The subject the cards are shown for; none is every subject.
    [[nodiscard]] const std::optional<QString>& scope() const { return m_scope; }
    // Stores and announces a new scope; the scope already held is ignored (no line, no signal).
    void setScope(std::optional<QString> subjectId);

    // Forgets what belongs to the workspace being left (the scope too, without announcing
    // it), so the next use initialises again. The providers stay registered.
    QCoro::Task<void> resetForTeamSwitch();

Q_SIGNALS:
    void scopeChanged();

private:
    std::vector<std::shared_ptr<WidgetProvider>> m_providers;
    std::optional<QString> m_scope;
    bool m_initialized = false;
};
