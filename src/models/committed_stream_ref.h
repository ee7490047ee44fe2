#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// An input stream that exists on the service. Immutable; read only.
class CommittedStreamRef final {
public:
    struct Fields {
        // The key with which the stream's cadence is changed on the service.
        QString id = {};
        QString label = {};
        // The source provider; "" when absent.
        QString provider = {};
        // How often the stream is read.
        std::optional<qint64> cadenceMinutes = {};
        std::optional<QString> cadenceLabel = {};
    };

    explicit CommittedStreamRef(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "id" or "label". A non-text text field is a type error, and so is a
    // "cadenceMinutes" that is not a whole number written without fraction (15.0 included).
    [[nodiscard]] static std::optional<CommittedStreamRef>
    fromJson(const nlohmann::ordered_json& json);

    // Whether the provider contains "calendar" (case-sensitive): calendar streams are listed
    // apart from the others.
    [[nodiscard]] bool isCalendar() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& label() const { return m_f.label; }
    [[nodiscard]] const QString& provider() const { return m_f.provider; }
    [[nodiscard]] std::optional<qint64> cadenceMinutes() const { return m_f.cadenceMinutes; }
    [[nodiscard]] const std::optional<QString>& cadenceLabel() const { return m_f.cadenceLabel; }

private:
    Fields m_f;
};
