#include "services/net/onboarding_http_override.h"

#include "services/net/dio_client.h"

namespace {
DioClient* g_client = nullptr;
} // namespace

DioClient* OnboardingHttpOverride::client()
{
    return g_client;
}

void OnboardingHttpOverride::set(DioClient* client)
{
    g_client = client;
}

DioClient& OnboardingHttpOverride::clientOrShared()
{
    return g_client ? *g_client : DioClient::instance();
}
