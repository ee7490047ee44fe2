#pragma once

#include "models/screen_snapshot.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The snapshot modules of the dashboard cards on screen, in registration order. The dashboard
// body registers one per visible card; the ask handler takes snapshot() for "/dashboard",
// "/scope" and "/unified-home". UI thread only; never persisted.
class ScreenContextRegistry final {
public:
    explicit ScreenContextRegistry(QString source);

    // The one instance, source "dashboard", created empty at first use; lives for the run.
    [[nodiscard]] static ScreenContextRegistry& dashboard();

    // Replaces an earlier module of the same id in its first position; an empty id is ignored.
    void registerModule(const QString& moduleId, const ScreenSnapshotModule& module);
    // An empty or unknown id changes nothing.
    void unregisterModule(const QString& moduleId);
    void clearAll();

    // Nothing while no module is registered; otherwise the modules with this registry's source
    // and the current time in UTC, no intent and no target entity.
    [[nodiscard]] std::optional<ScreenSnapshot> snapshot() const;

    [[nodiscard]] const QString& source() const { return m_source; }

private:
    QString m_source;
    QList<std::pair<QString, ScreenSnapshotModule>> m_modules;
};
