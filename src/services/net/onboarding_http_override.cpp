#include "services/net/onboarding_http_override.h"

#include "services/net/dio_client.h"

namespace {
std::shared_ptr<DioClient>& onboardingOverrideSlot()
{
    static std::shared_ptr<DioClient> slot;
    return slot;
}
} // namespace

DioClient* OnboardingHttpOverride::client()
{
    return onboardingOverrideSlot().get();
}

void OnboardingHttpOverride::set(std::shared_ptr<DioClient> client)
{
    // Moved out first: the old client's release must not see a half-replaced slot.
    auto previous = std::exchange(onboardingOverrideSlot(), std::move(client));
    previous.reset();
}

void OnboardingHttpOverride::set(DioClient* client)
{
    set(std::shared_ptr<DioClient>(client, [](DioClient*) {}));
}

void OnboardingHttpOverride::clear()
{
    set(std::shared_ptr<DioClient>());
}

DioClient& OnboardingHttpOverride::clientOrShared()
{
    auto* held = client();
    return held ? *held : DioClient::instance();
}

std::shared_ptr<DioClient> OnboardingHttpOverride::shareOf(const DioClient& client)
{
    const auto& held = onboardingOverrideSlot();
    return held.get() == &client ? held : std::shared_ptr<DioClient>();
}
