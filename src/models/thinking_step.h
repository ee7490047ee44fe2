#pragma once

#include "models/json_object.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One tool step of a reasoning round, as the reasoning box shows it. Read only.
class ThinkingStep final {
public:
    struct Fields {
        // What the step did, shown as its line.
        QString message = {};
        std::optional<QString> toolName = {};
        // An icon key, as Message::iconForTool gives it.
        std::optional<QString> icon = {};
        std::optional<QString> toolCallId = {};
        // Short digests of the tool's arguments and result.
        std::optional<QString> argsDigest = {};
        std::optional<QString> resultDigest = {};
        std::optional<qint64> durationMs = {};
        std::optional<QString> status = {};
        // What the tool reported while it ran, passed on as it came.
        QList<JsonObject> progressSources = {};
    };

    ThinkingStep() = default;
    explicit ThinkingStep(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Never fails: a text entry of another type reads as absent, "durationMs" is any number
    // rounded half away from zero, "progressSources" keeps its object elements.
    [[nodiscard]] static ThinkingStep fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& message() const { return m_f.message; }
    [[nodiscard]] const std::optional<QString>& toolName() const { return m_f.toolName; }
    [[nodiscard]] const std::optional<QString>& icon() const { return m_f.icon; }
    [[nodiscard]] const std::optional<QString>& toolCallId() const { return m_f.toolCallId; }
    [[nodiscard]] const std::optional<QString>& argsDigest() const { return m_f.argsDigest; }
    [[nodiscard]] const std::optional<QString>& resultDigest() const { return m_f.resultDigest; }
    [[nodiscard]] const std::optional<qint64>& durationMs() const { return m_f.durationMs; }
    [[nodiscard]] const std::optional<QString>& status() const { return m_f.status; }
    [[nodiscard]] const QList<JsonObject>& progressSources() const { return m_f.progressSources; }

private:
    Fields m_f;
};
