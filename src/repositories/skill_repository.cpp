#include "repositories/skill_repository.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "services/repository_exception.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kTag = QStringLiteral("SkillRepository");

} // namespace

QCoro::Task<QList<SkillCatalogItem>> SkillRepository::list() const
{
    try {
        const HttpResponse response =
            co_await m_client->request(HttpRequest::get(QStringLiteral("/skills")));
        QList<SkillCatalogItem> items;
        const std::optional<Json> payload = Conventions::lenientEnvelope(
            response.data().is_null() ? Json::object() : response.data());
        if (!payload || !payload->is_array()) {
            co_return items;
        }
        // Read through a holder so that a failure names "data[index]".
        Json holder = Json::object();
        holder["data"] = *payload;
        JsonRead::readObjectList(holder, "data", [&](const Json& element) {
            items.append(SkillCatalogItem::fromJson(element));
        });
        co_return items;
    } catch (const std::exception& error) {
        Conventions::logFailure(kTag, QStringLiteral("list error"), error);
        throw;
    }
}

QCoro::Task<SkillCatalogItem> SkillRepository::setEnabled(QString key, bool enabled) const
{
    try {
        const QString path = QStringLiteral("/skills/") + Conventions::pathSegment(key);
        Json body = Json::object();
        body["isEnabled"] = enabled;
        const HttpResponse response =
            co_await m_client->request(HttpRequest::patch(path, std::move(body)));
        const Json& reply = response.data();
        if (!reply.is_null()) {
            JsonRead::requireObject(reply);
        }
        const Json* data = JsonRead::lenientObject(reply, "data");
        if (!data) {
            throw RepositoryException(QStringLiteral("Empty response from PATCH ") + path);
        }
        co_return SkillCatalogItem::fromJson(*data);
    } catch (const std::exception& error) {
        Conventions::logFailure(kTag, QStringLiteral("setEnabled error"), error);
        throw;
    }
}
