#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The chat reply stream's notice that entities changed while the agent worked: the whole JSON
// object of a line whose "type" is "entity_changed". Immutable.
class ChatEntityChangedSseEvent final {
public:
    ChatEntityChangedSseEvent(QString entityKind, QStringList entityIds)
        : m_entityKind(std::move(entityKind))
        , m_entityIds(std::move(entityIds))
    {
    }

    // None without "entityKind" or when "entityIds" is not a list; a non-text "entityKind" is a
    // type error. Non-text ids are left out.
    [[nodiscard]] static std::optional<ChatEntityChangedSseEvent>
    fromJson(const nlohmann::ordered_json& json);

    // "goal", "source-adapter", "subject", ...
    [[nodiscard]] const QString& entityKind() const { return m_entityKind; }
    [[nodiscard]] const QStringList& entityIds() const { return m_entityIds; }

private:
    QString m_entityKind;
    QStringList m_entityIds;
};
