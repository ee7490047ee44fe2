#include "state/screen_context_registry.h"

#include "utils/timestamp.h"

ScreenContextRegistry::ScreenContextRegistry(QString source)
    : m_source(std::move(source))
{
}

ScreenContextRegistry& ScreenContextRegistry::dashboard()
{
    static ScreenContextRegistry registry(QStringLiteral("dashboard"));
    return registry;
}

void ScreenContextRegistry::registerModule(const QString& moduleId,
                                           const ScreenSnapshotModule& module)
{
    if (moduleId.isEmpty()) {
        return;
    }
    for (auto& [id, stored] : m_modules) {
        if (id == moduleId) {
            stored = module;
            return;
        }
    }
    m_modules.append({moduleId, module});
}

void ScreenContextRegistry::unregisterModule(const QString& moduleId)
{
    if (moduleId.isEmpty()) {
        return;
    }
    m_modules.removeIf([&](const auto& entry) { return entry.first == moduleId; });
}

void ScreenContextRegistry::clearAll()
{
    m_modules.clear();
}

std::optional<ScreenSnapshot> ScreenContextRegistry::snapshot() const
{
    if (m_modules.isEmpty()) {
        return std::nullopt;
    }
    QList<ScreenSnapshotModule> modules;
    modules.reserve(m_modules.size());
    for (const auto& entry : m_modules) {
        modules.append(entry.second);
    }
    return ScreenSnapshot({
        .source = m_source,
        .capturedAt = Timestamp::nowUtc().toIso8601(),
        .modules = std::move(modules),
    });
}
