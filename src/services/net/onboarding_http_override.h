#pragma once

#include <memory>

class DioClient;

// The HTTP client that onboarding REST clients use instead of the shared one while an
// onboarding demonstration runs; empty otherwise. The slot shares the client's ownership with
// the REST clients made on it (shareOf), so emptying the slot never frees a client that an open
// page still sends through. UI thread only.
class OnboardingHttpOverride final {
public:
    [[nodiscard]] static DioClient* client();
    [[nodiscard]] static bool isActive() { return client() != nullptr; }
    // Fills the slot, replacing (and releasing) the client held before.
    static void set(std::shared_ptr<DioClient> client);
    // Fills the slot with a client that its caller keeps alive itself.
    static void set(DioClient* client);
    static void clear();
    // The override while one is set, else the shared client.
    [[nodiscard]] static DioClient& clientOrShared();
    // A share of the slot's client when `client` is the one in the slot, else nothing: a REST
    // client made on the slot keeps it for as long as it lives.
    [[nodiscard]] static std::shared_ptr<DioClient> shareOf(const DioClient& client);

    OnboardingHttpOverride() = delete;
};
