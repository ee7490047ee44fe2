#pragma once

#include "models/onboarding_step_state.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <optional>

// The user's supporter card as the onboarding summary reports it.
struct SupporterCardSummary {
    QString cardId;
    // The link supporters open.
    QString supportLink;
    // The QR code of the link: a data URL or bare base64 text.
    std::optional<QString> qrCodeDataUrl;

    // Keys "cardId", "supportLink", "qrCodeDataUrl".
    [[nodiscard]] static SupporterCardSummary fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const SupporterCardSummary&, const SupporterCardSummary&) = default;
};

struct OnboardingStepSummary {
    QString stepId;
    QString title;
    OnboardingStepState status = OnboardingStepState::pending;
    std::optional<QString> message;
    std::optional<std::chrono::milliseconds> duration;

    // Keys "stepId" (else "id"), "title", "status", "message", "durationMs".
    [[nodiscard]] static OnboardingStepSummary fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const OnboardingStepSummary&, const OnboardingStepSummary&) = default;
};

// The result of the step-list onboarding, from "/onboarding/summary".
struct OnboardingSummary {
    QList<OnboardingStepSummary> steps;
    int completedCount = 0;
    int skippedCount = 0;
    int failedCount = 0;
    int totalCount = 0;
    std::optional<std::chrono::milliseconds> totalDuration;
    std::optional<Timestamp> startedAt;
    std::optional<Timestamp> completedAt;
    std::optional<SupporterCardSummary> supporterCard;

    // "45s", "2m 5s"; empty without a duration.
    [[nodiscard]] QString formattedDuration() const;
    // Completed and skipped steps over all, times 100; 0 without steps.
    [[nodiscard]] double successRate() const;

    // Reads the "data" object when there is one. A missing count is counted from the steps read;
    // a wrong type (a duration of 1.5 included) fails the read (JsonReadError).
    [[nodiscard]] static OnboardingSummary fromJson(const nlohmann::ordered_json& json);
    // Keys "steps", "completedCount", "skippedCount", "failedCount", "totalCount",
    // "totalDurationMs", "startedAt", "completedAt", "supporterCard".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const OnboardingSummary&, const OnboardingSummary&) = default;
};
