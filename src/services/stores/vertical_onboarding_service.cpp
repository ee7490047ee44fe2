#include "services/stores/vertical_onboarding_service.h"

#include "services/stores/preferences_store.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

QCoro::Task<VerticalOnboardingState> VerticalOnboardingService::loadState()
{
    const std::optional<QString> text = PreferencesStore::instance().getString(preferenceKey());
    if (!text) {
        co_return VerticalOnboardingState();
    }
    const std::optional<nlohmann::ordered_json> json = JsonRead::parse(*text);
    if (!json || !json->is_object()) {
        co_return VerticalOnboardingState();
    }
    std::optional<VerticalOnboardingState> state =
        JsonRead::tryFromJson<VerticalOnboardingState>(*json);
    co_return state ? VerticalOnboardingState(*state) : VerticalOnboardingState();
}

QCoro::Task<void> VerticalOnboardingService::saveState(VerticalOnboardingState state)
{
    const QString text = QString::fromStdString(state.toJson().dump());
    if (!PreferencesStore::instance().setString(preferenceKey(), text)) {
        throw std::runtime_error("Could not save the vertical onboarding state");
    }
    co_return;
}

QCoro::Task<void> VerticalOnboardingService::resetState()
{
    if (!PreferencesStore::instance().remove(preferenceKey())) {
        throw std::runtime_error("Could not remove the vertical onboarding state");
    }
    co_return;
}
