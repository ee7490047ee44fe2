#pragma once

#include "models/json_object.h"
#include "models/screen_snapshot.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;
struct RouterState;

// The screen context of a detail page that shows one entity. The page supplies its source id
// (constant, "tasks.detail"), the entity's fields for the assistant and optionally a fixed
// module title; this builds the whole snapshot and publishes it as ScreenContextRegistrar does.
//
// The snapshot: source = the source id, capturedAt = now in UTC (ISO-8601), exactly one module
// (moduleId = the source id, title = contextTitle(), item count 1, no summary, envelope = the
// entity's fields) and targetEntityId = the envelope's "id" in its text form (absent when the
// envelope has no "id" or it is null). No intent. While no entity is on show there is none.
class SingleEntityScreenContext final {
public:
    // The page's contextEntity and serialize in one: nothing while no entity is on show (still
    // loading, failed), else the entity's fields, in their documented order.
    using SerializeEntity = std::function<std::optional<JsonObject>()>;

    // `title` replaces the default title rule.
    SingleEntityScreenContext(QWidget* host, const RouterState& state, QString sourceId,
                              SerializeEntity serialize, std::optional<QString> title = {});
    SingleEntityScreenContext(QWidget* host, ScreenContextRegistrar::Lookup lookup,
                              const QString& path, QString sourceId, SerializeEntity serialize,
                              std::optional<QString> title = {});

    SingleEntityScreenContext(const SingleEntityScreenContext&) = delete;
    SingleEntityScreenContext& operator=(const SingleEntityScreenContext&) = delete;

    // The registered builder.
    [[nodiscard]] std::optional<ScreenSnapshot> buildSnapshot() const;
    [[nodiscard]] QString contextTitle() const;
    [[nodiscard]] const QString& sourceId() const { return m_sourceId; }
    [[nodiscard]] const ScreenContextRegistrar& registrar() const { return *m_registrar; }

    // "This " and the source id's part before its first "." (the whole id without one), one
    // final "s" removed: "tasks.detail" gives "This task".
    [[nodiscard]] static QString defaultContextTitle(const QString& sourceId);
    // The snapshot of one entity's envelope captured at `capturedAt`.
    [[nodiscard]] static ScreenSnapshot snapshotOf(const QString& sourceId, const QString& title,
                                                   const JsonObject& envelope,
                                                   const QString& capturedAt);

private:
    QString m_sourceId;
    SerializeEntity m_serialize;
    std::optional<QString> m_title;
    // Last: built after the fields its builder reads, destroyed before them.
    std::unique_ptr<ScreenContextRegistrar> m_registrar;
};
