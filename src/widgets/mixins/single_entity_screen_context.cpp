#include "widgets/mixins/single_entity_screen_context.h"

#include "models/screen_snapshot_module.h"
#include "utils/json_read.h"
#include "utils/timestamp.h"

#include <nlohmann/json.hpp>

SingleEntityScreenContext::SingleEntityScreenContext(QWidget* host, const RouterState& state,
                                                     QString sourceId, SerializeEntity serialize,
                                                     std::optional<QString> title)
    : m_sourceId(std::move(sourceId))
    , m_serialize(std::move(serialize))
    , m_title(std::move(title))
    , m_registrar(
          std::make_unique<ScreenContextRegistrar>(host, state, [this] { return buildSnapshot(); }))
{
}

SingleEntityScreenContext::SingleEntityScreenContext(QWidget* host,
                                                     ScreenContextRegistrar::Lookup lookup,
                                                     const QString& path, QString sourceId,
                                                     SerializeEntity serialize,
                                                     std::optional<QString> title)
    : m_sourceId(std::move(sourceId))
    , m_serialize(std::move(serialize))
    , m_title(std::move(title))
    , m_registrar(std::make_unique<ScreenContextRegistrar>(host, std::move(lookup), path,
                                                           [this] { return buildSnapshot(); }))
{
}

std::optional<ScreenSnapshot> SingleEntityScreenContext::buildSnapshot() const
{
    const std::optional<JsonObject> envelope = m_serialize ? m_serialize() : std::nullopt;
    if (!envelope) {
        return std::nullopt;
    }
    return snapshotOf(m_sourceId, contextTitle(), *envelope, Timestamp::nowUtc().toIso8601());
}

QString SingleEntityScreenContext::contextTitle() const
{
    return m_title ? *m_title : defaultContextTitle(m_sourceId);
}

QString SingleEntityScreenContext::defaultContextTitle(const QString& sourceId)
{
    QString part = sourceId.section(QLatin1Char('.'), 0, 0);
    if (part.endsWith(QLatin1Char('s'))) {
        part.chop(1);
    }
    return QStringLiteral("This ") + part;
}

ScreenSnapshot SingleEntityScreenContext::snapshotOf(const QString& sourceId, const QString& title,
                                                     const JsonObject& envelope,
                                                     const QString& capturedAt)
{
    std::optional<QString> target;
    if (const nlohmann::ordered_json* id = envelope.find("id")) {
        // A value too deeply nested to print names no entity.
        target = JsonRead::boundedTextForm(*id);
    }
    return ScreenSnapshot({
        .source = sourceId,
        .capturedAt = capturedAt,
        .modules = {ScreenSnapshotModule({
            .moduleId = sourceId,
            .title = title,
            .itemCount = 1,
            .summary = std::nullopt,
            .envelope = envelope,
        })},
        .intent = std::nullopt,
        .targetEntityId = target,
    });
}
