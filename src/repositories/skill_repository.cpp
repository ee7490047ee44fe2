#include "repositories/skill_repository.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "services/net/repository_exception.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kSkillRepository{lcSettings, "SkillRepository"};

} // namespace

QCoro::Task<QList<SkillCatalogItem>> SkillRepository::list() const
{
    return RestCall::json(*m_client, kSkillRepository.repository(QStringLiteral("list error")),
                          HttpRequest::get(QStringLiteral("/skills")), [](const Json& body) {
                              QList<SkillCatalogItem> items;
                              const std::optional<Json> payload = Conventions::lenientEnvelope(
                                  body.is_null() ? Json::object() : body);
                              if (!payload || !payload->is_array()) {
                                  return items;
                              }
                              // Read through a holder so that a failure names "data[index]".
                              Json holder = Json::object();
                              holder["data"] = *payload;
                              JsonRead::readObjectList(holder, "data", [&](const Json& element) {
                                  items.append(SkillCatalogItem::fromJson(element));
                              });
                              return items;
                          });
}

QCoro::Task<SkillCatalogItem> SkillRepository::setEnabled(QString key, bool enabled) const
{
    return RestCall::json(
        *m_client, kSkillRepository.repository(QStringLiteral("setEnabled error")),
        [key, enabled] {
            Json body = Json::object();
            body["isEnabled"] = enabled;
            return HttpRequest::patch(QStringLiteral("/skills/") + Conventions::pathSegment(key),
                                      std::move(body));
        },
        [key](const Json& reply) {
            if (!reply.is_null()) {
                JsonRead::requireObject(reply);
            }
            const Json* data = JsonRead::lenientObject(reply, "data");
            if (!data) {
                throw RepositoryException(QStringLiteral("Empty response from PATCH ") +
                                          QStringLiteral("/skills/") +
                                          Conventions::pathSegment(key));
            }
            return SkillCatalogItem::fromJson(*data);
        });
}
