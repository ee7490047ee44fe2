#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// The service's note that a requested cadence was changed. Read-only.
class CadenceAdjustment final {
public:
    explicit CadenceAdjustment(QString message)
        : m_message(std::move(message))
    {
    }

    // "requested", "applied" and "reason" are checked for their types but not kept.
    [[nodiscard]] static CadenceAdjustment fromJson(const nlohmann::ordered_json& json);

    // The explanation shown to the user.
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};
