#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// An operator whom the signed-in user supports.
class SupporterOf final {
public:
    explicit SupporterOf(QString operatorId = {});

    [[nodiscard]] static SupporterOf fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& operatorId() const { return m_operatorId; }

private:
    QString m_operatorId;
};
