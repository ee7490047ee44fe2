#include "repositories/ai_consent_repository.h"

#include "repositories/ai_consent_exception.h"
#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kTag = QStringLiteral("AiConsentRepository");

} // namespace

QCoro::Task<AiConsentStatus> AiConsentRepository::grant() const
{
    try {
        Json body = Json::object();
        body["granted"] = true;
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::put(QStringLiteral("/user/ai-consent"), std::move(body)));
        std::optional<Json> data;
        if (JsonRead::lenientObject(response.data(), "data")) {
            data = Conventions::okEnvelope(response.data());
        }
        if (!data) {
            throw AiConsentException(
                QStringLiteral("Server returned an unexpected response shape."));
        }
        co_return AiConsentStatus::fromJson(*data);
    } catch (const AiConsentException& error) {
        Conventions::logFailure(kTag, QStringLiteral("grant failed"), error);
        throw;
    } catch (const std::exception& error) {
        Conventions::logFailure(kTag, QStringLiteral("grant failed"), error);
        throw AiConsentException(QStringLiteral("I couldn't save that. Try again in a moment."));
    }
}
