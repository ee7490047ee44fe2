#pragma once

#include "models/onboarding_step_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The step list of the step-list onboarding, as "/onboarding/config" sends it.
//
// Reading: a missing or null key takes its default; a present value of the wrong type (an
// integer written 2.0 included) fails the whole read with a JsonReadError.

// A configured sub-step. Carried and written back; drives nothing on the client.
struct OnboardingSubstep {
    QString id;
    QString parentStepId;
    int order = 0;
    QString title;
    std::optional<QString> description;

    // Keys "id", "parentStepId", "order", "title", "description".
    [[nodiscard]] static OnboardingSubstep fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const OnboardingSubstep&, const OnboardingSubstep&) = default;
};

struct OnboardingStep {
    QString id;
    // The position in the flow.
    int order = 0;
    QString title;
    std::optional<QString> description;
    // A glyph key.
    std::optional<QString> icon;
    OnboardingStepType type = OnboardingStepType::manual;
    QStringList dependsOn;
    // Pending and in-progress steps that need input show a text input.
    bool requiresUserInput = false;
    bool canSkip = false;
    bool hasSubsteps = false;
    QList<OnboardingSubstep> substeps;

    // Keys "id", "order", "title", "description", "icon", "type", "dependsOn",
    // "requiresUserInput", "canSkip", "hasSubsteps", "substeps".
    [[nodiscard]] static OnboardingStep fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const OnboardingStep&, const OnboardingStep&) = default;
};

struct OnboardingConfig {
    QString version = QStringLiteral("1.0.0");
    // In reply order.
    QList<OnboardingStep> steps;

    // The first step with this id.
    [[nodiscard]] std::optional<OnboardingStep> getStepById(const QString& id) const;
    // By order; steps of equal order keep their reply order.
    [[nodiscard]] QList<OnboardingStep> sortedSteps() const;

    // Keys "version", "steps".
    [[nodiscard]] static OnboardingConfig fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const OnboardingConfig&, const OnboardingConfig&) = default;
};
