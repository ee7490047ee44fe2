#include "repositories/subject_repository.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kSubjectRepositoryTag = QStringLiteral("SubjectRepository");
constexpr RestCall::Origin kSubjectRepository{lcOffice, "SubjectRepository"};
const QString kOperatesPath = QStringLiteral("/user/operates-subjects");

// The subjects of a reply: "data" when it is a list, else its "items", else its "subjects" when
// "data" is an object; nothing for any other shape. The body must be an object and a present
// "items" or "subjects" a list. Elements that are not objects are skipped.
std::optional<QList<Subject>> subjectsOf(const Json& body)
{
    JsonRead::requireObject(body);
    const Json* data = JsonRead::find(body, "data");
    const Json* list = nullptr;
    if (data && data->is_array()) {
        list = data;
    } else if (data && data->is_object()) {
        const char* key = JsonRead::find(*data, "items") ? "items" : "subjects";
        list = JsonRead::find(*data, key);
        if (list && !list->is_array()) {
            throw JsonReadError(
                JsonReadError::Kind::Type, QStringLiteral("data.") + QLatin1String(key),
                QStringLiteral("expected a list, found %1").arg(JsonRead::typeName(*list)));
        }
    }
    if (!list) {
        return std::nullopt;
    }
    QList<Subject> subjects;
    for (const Json& element : *list) {
        if (element.is_object()) {
            subjects.append(Subject::fromJson(element));
        }
    }
    return subjects;
}

} // namespace

namespace {

// The list "/subjects" gives; none when that request fails or its body holds no list. Never
// raises.
QCoro::Task<std::optional<QList<Subject>>> subjectsFromPrimary()
{
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/subjects"));
        request.query = {{QStringLiteral("limit"), QString::number(SubjectRepository::kListLimit)}};
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        if (std::optional<QList<Subject>> subjects = subjectsOf(response.data())) {
            co_return subjects;
        }
    } catch (const DioException& error) {
        // A 404 means the service predates "/subjects"; no reply at all has been told already.
        if (error.statusCode() && *error.statusCode() != 404) {
            consolePrint(lcOffice(), kSubjectRepository.prefix() +
                                         QStringLiteral("/subjects failed (") +
                                         QString::number(*error.statusCode()) +
                                         QStringLiteral("): ") + error.message());
        }
    } catch (const std::exception& error) {
        Conventions::logFailure(lcOffice(), kSubjectRepositoryTag,
                                QStringLiteral("/subjects unexpected"), error);
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<QList<Subject>> SubjectRepository::listSubjects() const
{
    auto listing = fetchSubjects();
    auto fallback = RestCall::orElse(std::move(listing), QList<Subject>());
    co_return co_await std::move(fallback);
}

QCoro::Task<QList<Subject>> SubjectRepository::fetchSubjects() const
{
    // The older endpoint is asked after a suspension: it takes the caller's token itself.
    const std::shared_ptr<HttpCancelToken> token = HttpCancelToken::ambient();
    auto primary = subjectsFromPrimary();
    std::optional<QList<Subject>> subjects = co_await std::move(primary);
    if (subjects) {
        co_return QList<Subject>(*subjects);
    }
    if (token && token->isCancelled()) {
        // The caller gave up: the older endpoint is not asked.
        co_return QList<Subject>();
    }
    HttpRequest older = HttpRequest::get(kOperatesPath);
    older.cancelToken = token;
    auto fallback = RestCall::json(
        kSubjectRepository.repository(QStringLiteral("operates fallback failed")), std::move(older),
        [](const Json& body) { return subjectsOf(body).value_or(QList<Subject>()); });
    co_return co_await std::move(fallback);
}

QCoro::Task<bool> SubjectRepository::stopWatching(QString id) const
{
    QString segment;
    try {
        segment = Conventions::pathSegment(id);
        co_await Conventions::sendIgnoringBody(
            DioClient::instance(), HttpRequest::del(QStringLiteral("/subjects/") + segment));
        co_return true;
    } catch (const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (!status || (*status != 404 && *status != 405)) {
            // Only an endpoint that does not know the request sends us to the older one: after
            // any other failure the older endpoint could undo a relation the user kept.
            if (status) {
                consolePrint(lcOffice(),
                             kSubjectRepository.prefix() + QStringLiteral("DELETE /subjects/") +
                                 id + QStringLiteral(" failed: ") + QString::number(*status));
            } else {
                Conventions::logFailure(
                    lcOffice(), kSubjectRepositoryTag,
                    QStringLiteral("DELETE /subjects/") + id + QStringLiteral(" error"), error);
            }
            co_return false;
        }
    } catch (const std::exception& error) {
        Conventions::logFailure(lcOffice(), kSubjectRepositoryTag,
                                QStringLiteral("DELETE /subjects/") + id + QStringLiteral(" error"),
                                error);
        co_return false;
    }

    auto fallback = RestCall::succeeded(RestCall::send(
        kSubjectRepository.repository(QStringLiteral("operates DELETE fallback failed")),
        HttpRequest::del(kOperatesPath + u'/' + segment)));
    co_return co_await std::move(fallback);
}
