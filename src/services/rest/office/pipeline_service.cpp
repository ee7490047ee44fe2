#include "services/rest/office/pipeline_service.h"

#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/rest_call.h"
#include "services/rest/knowledge/scope_service.h"
#include "utils/clock.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kPipelineService{lcPeople, "PipelineService"};

// The first subject whose metadata names the sales sector.
std::optional<Subject> pipelineSalesSubject(const QList<Subject>& subjects)
{
    for (const Subject& subject : subjects) {
        const Json* metadata = subject.metadata();
        const std::optional<QString> sector =
            metadata ? JsonRead::lenientText(*metadata, "sector") : std::nullopt;
        if (sector && sector->toLower() == QLatin1String("sales")) {
            return subject;
        }
    }
    return std::nullopt;
}

std::optional<QString> pipelineFirstText(const Json& row, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const Json* value = JsonRead::find(row, key)) {
            const std::optional<QString> text = JsonRead::boundedTextForm(*value);
            if (text && !text->trimmed().isEmpty()) {
                return text->trimmed();
            }
        }
    }
    return std::nullopt;
}

std::optional<Timestamp> pipelineFirstTime(const Json& row, std::initializer_list<const char*> keys)
{
    const std::optional<QString> text = pipelineFirstText(row, keys);
    return text ? Timestamp::parseIso8601(*text) : std::nullopt;
}

} // namespace

PipelineProspect PipelineProspect::fromRow(const nlohmann::ordered_json& row)
{
    PipelineProspect prospect;
    prospect.name = pipelineFirstText(row, {"contact_name", "prospect_key", "name", "prospect"})
                        .value_or(QStringLiteral("Unnamed prospect"));
    prospect.company = pipelineFirstText(row, {"company", "organization", "account"});
    prospect.stage = pipelineFirstText(row, {"stage", "status"});
    prospect.nextFollowUp =
        pipelineFirstTime(row, {"next_follow_up_date", "next_follow_up", "follow_up_date"});
    prospect.lastTouch =
        pipelineFirstTime(row, {"last_touch", "last_touch_date", "last_contacted"});
    prospect.nextAction = pipelineFirstText(row, {"next_action", "action", "next_step"});
    return prospect;
}

bool PipelineProspect::isOverdue() const
{
    if (!nextFollowUp) {
        return false;
    }
    const QDateTime held = nextFollowUp->toQDateTime();
    const QDate due = (nextFollowUp->isUtc() ? held.toUTC() : held.toLocalTime()).date();
    const QDate today = QDateTime::fromMSecsSinceEpoch(Clock::nowMillis()).toLocalTime().date();
    return due < today;
}

PipelineService::PipelineService(ScopeService& scope)
    : m_scope(&scope)
{
}

QCoro::Task<std::optional<Subject>> PipelineService::resolveSalesSubject()
{
    return RestCall::orElse(
        RestCall::guarded(kPipelineService.failed(QStringLiteral("resolveSalesSubject")),
                          [scope = m_scope]() -> QCoro::Task<std::optional<Subject>> {
                              const ScopeService::SubjectFetch fetch =
                                  co_await scope->fetchOperatesSubjects();
                              co_return pipelineSalesSubject(fetch.subjects);
                          }),
        std::nullopt);
}

QCoro::Task<QList<PipelineProspect>> PipelineService::fetchProspects(QString subjectId)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/dashboard/widget-observations"));
    request.query = {{QStringLiteral("subjectId"), subjectId},
                     {QStringLiteral("sector"), QStringLiteral("sales")},
                     {QStringLiteral("templateName"), QStringLiteral("prospects")}};
    return RestCall::orElse(
        RestCall::json(kPipelineService.failed("fetchProspects", subjectId), std::move(request),
                       [](const Json& body) {
                           QList<PipelineProspect> prospects;
                           const Json* rows =
                               body.is_object() ? JsonRead::find(body, "rows") : nullptr;
                           for (const Json& row : DomainReply::objectsOf(rows ? *rows : Json())) {
                               prospects.append(PipelineProspect::fromRow(row));
                           }
                           return prospects;
                       }),
        QList<PipelineProspect>());
}

QCoro::Task<PipelineData> PipelineService::loadPipeline()
{
    const std::optional<Subject> sales = co_await resolveSalesSubject();
    if (!sales) {
        co_return PipelineData{};
    }
    PipelineData data;
    data.hasSalesSubject = true;
    data.salesSubjectName = sales->name();
    data.prospects = co_await fetchProspects(sales->id());
    std::stable_sort(data.prospects.begin(), data.prospects.end(),
                     [](const PipelineProspect& a, const PipelineProspect& b) {
                         if (!a.nextFollowUp || !b.nextFollowUp) {
                             return a.nextFollowUp.has_value() && !b.nextFollowUp.has_value();
                         }
                         return *a.nextFollowUp < *b.nextFollowUp;
                     });
    co_return data;
}
