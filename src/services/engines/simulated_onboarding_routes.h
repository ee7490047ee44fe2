#pragma once

#include "services/engines/simulated_onboarding_session.h"
#include "services/net/http_transport.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>

// One answer of the simulated routes: a JSON map, or none for an empty body, and its status.
struct SimulatedFixtureResponse {
    std::optional<nlohmann::ordered_json> json;
    int status = 200;
};

// A route of the simulated onboarding API: an upper-case method, a pattern over the whole path
// and the handler that asks the session.
struct SimulatedOnboardingRoute {
    using Handler = std::function<SimulatedFixtureResponse(
        SimulatedOnboardingSession& session, const QRegularExpressionMatch& match,
        const QList<std::pair<QString, QString>>& query, const nlohmann::ordered_json& body)>;
    QByteArray method;
    QRegularExpression pattern;
    Handler handler;
};

// The 34 routes that the onboarding screens send during a demonstration, in the order they are
// tried. Built once; every session shares them.
[[nodiscard]] std::span<const SimulatedOnboardingRoute> simulatedOnboardingRoutes();

// The transport of a demonstration's client: answers every request from the route table on a
// later turn of the event loop, as a network reply would arrive, and sends nothing anywhere. A
// request no route takes fails with the unhandled-route message.
class SimulatedOnboardingHttpClientAdapter final : public HttpTransport {
public:
    explicit SimulatedOnboardingHttpClientAdapter(
        std::shared_ptr<SimulatedOnboardingSession> session);

    [[nodiscard]] QCoro::Task<HttpTransportReply> fetch(HttpRequest request) override;

    // The answer to one request at once (what fetch hands back a turn later). Throws the
    // unhandled-route error or the handler's error.
    [[nodiscard]] static HttpTransportReply answer(SimulatedOnboardingSession& session,
                                                   const HttpRequest& request);

private:
    std::shared_ptr<SimulatedOnboardingSession> m_session;
};

// Starting and ending a demonstration.
namespace SimulatedOnboardingDemo {

// Builds a session (seed included) for the profession type and flow at the phase index, then
// puts a client of its own over the session's transport into the onboarding slot, replacing any
// earlier one. A failure leaves the slot as it was.
void start(std::optional<QString> professionType, bool newFlow, int atPhaseIndex = 0);

} // namespace SimulatedOnboardingDemo
