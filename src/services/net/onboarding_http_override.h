#pragma once

class DioClient;

// The HTTP client that onboarding REST clients use instead of the shared one while an
// onboarding demonstration runs; empty otherwise. The slot does not own the client: whoever
// fills it keeps the client alive until it clears the slot. UI thread only.
class OnboardingHttpOverride final {
public:
    [[nodiscard]] static DioClient* client();
    [[nodiscard]] static bool isActive() { return client() != nullptr; }
    static void set(DioClient* client);
    static void clear() { set(nullptr); }
    // The override while one is set, else the shared client.
    [[nodiscard]] static DioClient& clientOrShared();

    OnboardingHttpOverride() = delete;
};
