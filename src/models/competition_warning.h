#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// An existing strategy that an onboarding strategy proposal competes with.
class CompetitionWarning final {
public:
    explicit CompetitionWarning(QString strategyId = {}, QString reason = {});

    // Never fails: values of any type are read as their text form.
    [[nodiscard]] static CompetitionWarning fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& strategyId() const { return m_strategyId; }
    [[nodiscard]] const QString& reason() const { return m_reason; }

private:
    QString m_strategyId;
    QString m_reason;
};
