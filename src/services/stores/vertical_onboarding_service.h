#pragma once

#include "models/vertical_onboarding_state.h"

#include <qcorotask.h>

// Loads, saves and removes the vertical onboarding answers, kept as JSON text under the
// preference "vertical_onboarding_state". Tests replace it by a subclass.
class VerticalOnboardingService {
public:
    VerticalOnboardingService() = default;
    virtual ~VerticalOnboardingService() = default;
    VerticalOnboardingService(const VerticalOnboardingService&) = delete;
    VerticalOnboardingService& operator=(const VerticalOnboardingService&) = delete;

    [[nodiscard]] static QString preferenceKey()
    {
        return QStringLiteral("vertical_onboarding_state");
    }

    // The stored state; no stored text, text that is no JSON object or that does not read give
    // the empty state. Never fails.
    [[nodiscard]] virtual QCoro::Task<VerticalOnboardingState> loadState();
    // Writes the whole state; throws std::runtime_error when it did not reach the disk.
    [[nodiscard]] virtual QCoro::Task<void> saveState(VerticalOnboardingState state);
    // Removes the stored state; throws std::runtime_error when that did not reach the disk.
    [[nodiscard]] virtual QCoro::Task<void> resetState();
};
