#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <memory>
#include <exception>
#include <optional>
#include <string>

class DioClient;

// What the service recorded for the brand-kit step. Every key is strict: a present value of
// another type fails the reading.
struct BrandKitAckResult final {
    std::optional<QString> submittedAt;
    std::optional<bool> skipped;
    std::optional<QString> brandKitId;

    [[nodiscard]] static BrandKitAckResult fromJson(const nlohmann::ordered_json& json);
};

// The acknowledgement answered 400.
class BrandKitAckValidationException final : public std::exception {
public:
    explicit BrandKitAckValidationException(QString message)
        : message(std::move(message))
        , m_what(("BrandKitAckValidationException: " + this->message).toStdString())
    {
    }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

    QString message;

private:
    std::string m_what;
};

// The acknowledgement of the onboarding brand-kit step. Holds only its client (the
// demonstration's while one runs, else the shared one). Failures other than a 400 reach the
// caller unchanged.
class OnboardingBrandKitAckApi final {
public:
    static constexpr auto kUnexpected = "Unexpected response from brand-kit ack.";
    static constexpr auto kValidationDefault = "That did not go through.";

    explicit OnboardingBrandKitAckApi(DioClient& client);

    // POST "/onboarding/brand-kit/ack" with "skipped" and then "brandKitId", each only when
    // given. A reply without a "data" object fails with kUnexpected.
    [[nodiscard]] QCoro::Task<BrandKitAckResult>
    ack(std::optional<QString> brandKitId = std::nullopt,
        std::optional<bool> skipped = std::nullopt) const;

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};
