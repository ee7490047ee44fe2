#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The step list of the step-list onboarding.
class OnboardingConfig final {
public:
    struct Step {
        QString id;
        int order = 0;

        friend bool operator==(const Step&, const Step&) = default;
    };

    OnboardingConfig() = default;
    OnboardingConfig(QString version, QList<Step> steps);

    [[nodiscard]] const QString& version() const { return m_version; }
    // In reply order.
    [[nodiscard]] const QList<Step>& steps() const { return m_steps; }
    [[nodiscard]] std::optional<Step> getStepById(const QString& id) const;
    // By order; steps of equal order keep their reply order.
    [[nodiscard]] QList<Step> sortedSteps() const;

    // "version" (text) and "steps" (objects with "id" and a numeric "order"; other elements
    // passed over). Never throws.
    [[nodiscard]] static OnboardingConfig fromJson(const nlohmann::ordered_json& json);

private:
    QString m_version;
    QList<Step> m_steps;
};
