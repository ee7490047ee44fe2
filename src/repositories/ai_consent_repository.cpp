#include "repositories/ai_consent_repository.h"

#include "repositories/ai_consent_exception.h"
#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kAiConsentRepository{lcSettings, "AiConsentRepository"};

} // namespace

QCoro::Task<AiConsentStatus> AiConsentRepository::grant() const
{
    Json body = Json::object();
    body["granted"] = true;
    return RestCall::rethrownAs<AiConsentException>(
        RestCall::json(kAiConsentRepository.repository(QStringLiteral("grant failed")),
                       HttpRequest::put(QStringLiteral("/user/ai-consent"), std::move(body)),
                       [](const Json& reply) {
                           std::optional<Json> data;
                           if (JsonRead::lenientObject(reply, "data")) {
                               data = Conventions::okEnvelope(reply);
                           }
                           if (!data) {
                               throw AiConsentException(
                                   QStringLiteral("Server returned an unexpected response shape."));
                           }
                           return AiConsentStatus::fromJson(*data);
                       }),
        [] {
            return AiConsentException(
                QStringLiteral("I couldn't save that. Try again in a moment."));
        });
}
