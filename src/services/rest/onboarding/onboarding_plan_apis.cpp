#include "services/rest/onboarding/onboarding_plan_apis.h"

#include "services/net/onboarding_http_override.h"
#include "services/net/rest_call.h"
#include "services/rest/onboarding/onboarding_plan_replies.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QDateTime>

namespace {

using Json = nlohmann::ordered_json;

using OnboardingPlanReplies::dataObject;
using OnboardingPlanReplies::failureBody;
using OnboardingPlanReplies::failureMessage;
using OnboardingPlanReplies::failureText;
using OnboardingPlanReplies::readData;
using OnboardingPlanReplies::shapeOf;

// The "data" object of an object body when it holds one, else the body itself.
const Json& planApiDataOrBody(const Json& body)
{
    const Json* data = JsonRead::lenientObject(body, "data");
    return data ? *data : body;
}

Json planApiRows(const QList<PlanSheetRow>& rows)
{
    Json list = Json::array();
    for (const PlanSheetRow& row : rows) {
        list.push_back(row.toJson());
    }
    return list;
}

Json planApiQuestions(const QList<PlanSheetQuestion>& questions)
{
    Json list = Json::array();
    for (const PlanSheetQuestion& question : questions) {
        list.push_back(question.toJson());
    }
    return list;
}

} // namespace

// ---- plan sheets ----------------------------------------------------------------------------

OnboardingPlanSheetApi::OnboardingPlanSheetApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QString OnboardingPlanSheetApi::approvePath(const QString& sheetId)
{
    return QStringLiteral("/onboarding/plan-sheets/") +
           RepositoryConventions::pathSegment(sheetId) + QStringLiteral("/approve");
}

QCoro::Task<PlanSheetsResponse> OnboardingPlanSheetApi::getPlanSheets() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/plan-sheets"));
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (status == 409) {
            throw PlanSheetsNoGoalsException();
        }
        return status == 404;
    });
    const std::optional<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        // 404: nothing to plan.
        co_return PlanSheetsResponse{};
    }
    if (response->statusCode() == 409) {
        throw PlanSheetsNoGoalsException();
    }
    if (!response->data().is_object()) {
        debugPrint(lcOnboarding(),
                   QStringLiteral("[PlanSheetApi] unexpected GET shape: ") + shapeOf(*response));
        co_return PlanSheetsResponse{};
    }
    const Json* data = dataObject(*response);
    if (!data) {
        co_return PlanSheetsResponse{};
    }
    PlanSheetsResponse read = PlanSheetsResponse::fromJson(*data);
    co_return read;
}

QCoro::Task<PlanSheetApproveResult>
OnboardingPlanSheetApi::approvePlanSheet(QString sheetId, QList<PlanSheetRow> rows,
                                         QList<PlanSheetQuestion> questions) const
{
    Json body = Json::object();
    body["rows"] = planApiRows(rows);
    body["questions"] = planApiQuestions(questions);
    const QString path = approvePath(sheetId);
    HttpRequest request = HttpRequest::post(path, std::move(body));
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (status == 409) {
            throw PlanSheetAlreadyApprovedException();
        }
        if (status == 400) {
            throw PlanSheetValidationException(
                failureMessage(error, QString::fromUtf8(kDefaultRefused)));
        }
    });
    const HttpResponse response = co_await std::move(sending);
    if (const Json* data = dataObject(response)) {
        PlanSheetApproveResult result = PlanSheetApproveResult::fromJson(*data);
        co_return result;
    }
    PlanSheetApproveResult result;
    result.approved = true;
    result.approvedAt = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    co_return result;
}

// ---- rules plan -----------------------------------------------------------------------------

OnboardingRulesPlanApi::OnboardingRulesPlanApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QCoro::Task<RulesPlanData> OnboardingRulesPlanApi::getRulesPlan() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/rules-plan"));
    const HttpRequest sent = request;
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        if (error.statusCode() == 409) {
            throw RulesPlanNoGoalsException(failureText(error, "message"));
        }
    });
    const HttpResponse response = co_await std::move(sending);
    RulesPlanData plan = readData<RulesPlanData>(
        sent, response, QStringLiteral("Unexpected response from rules-plan."));
    co_return plan;
}

Json OnboardingRulesPlanApi::commitBody(const QList<RulesPlanFlagRow>& flag,
                                        const QString& judgeText,
                                        const QList<RulesPlanSkipRow>& skip)
{
    Json body = Json::object();
    Json flags = Json::array();
    for (const RulesPlanFlagRow& row : flag) {
        flags.push_back(row.toJson());
    }
    Json skips = Json::array();
    for (const RulesPlanSkipRow& row : skip) {
        skips.push_back(row.toJson());
    }
    body["flag"] = std::move(flags);
    body["skip"] = std::move(skips);
    Json judge = Json::object();
    judge["text"] = judgeText.toStdString();
    body["judge"] = std::move(judge);
    return body;
}

QCoro::Task<CommitRulesPlanResult>
OnboardingRulesPlanApi::commitRulesPlan(QList<RulesPlanFlagRow> flag, QString judgeText,
                                        QList<RulesPlanSkipRow> skip) const
{
    Json body = commitBody(flag, judgeText, skip);
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/onboarding/rules-plan/commit"), std::move(body));
    const HttpRequest sent = request;
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (status == 409) {
            throw RulesPlanConflictException();
        }
        if (status == 400) {
            throw RulesPlanValidationException(
                failureMessage(error, QStringLiteral("Validation error")));
        }
    });
    const HttpResponse response = co_await std::move(sending);
    CommitRulesPlanResult result = readData<CommitRulesPlanResult>(
        sent, response, QStringLiteral("Unexpected response from rules-plan commit."));
    co_return result;
}

// ---- review plan ----------------------------------------------------------------------------

OnboardingReviewPlanApi::OnboardingReviewPlanApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QCoro::Task<ReviewPlanResponse> OnboardingReviewPlanApi::getReviewPlan() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/review-plan"));
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body = response.data();
    if (!body.is_object()) {
        debugPrint(lcOnboarding(),
                   QStringLiteral("[ReviewPlanApi] unexpected GET shape: ") + shapeOf(response));
        co_return ReviewPlanResponse::fromJson(Json::object());
    }
    ReviewPlanResponse plan = ReviewPlanResponse::fromJson(planApiDataOrBody(body));
    co_return plan;
}

QCoro::Task<void> OnboardingReviewPlanApi::updateReviewLine(QString goalId, QString cron) const
{
    Json body = Json::object();
    body["goalId"] = goalId.toStdString();
    body["cron"] = cron.toStdString();
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/onboarding/review-plan/update"), std::move(body));
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (status == 400) {
            throw ReviewPlanInvalidCronException(
                failureMessage(error, QStringLiteral("Invalid cron expression.")));
        }
        if (status == 404) {
            throw ReviewPlanGoalNotFoundException();
        }
    });
    co_await std::move(sending);
}

QCoro::Task<ActivateResult> OnboardingReviewPlanApi::activate() const
{
    HttpRequest request = HttpRequest::post(QStringLiteral("/onboarding/activate"));
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (status == 409) {
            throw ReviewPlanAlreadyActivatedException();
        }
        if (status == 422) {
            QStringList blockers;
            const Json* body = failureBody(error);
            if (body && body->is_object()) {
                blockers = JsonRead::textElements(*body, "blockers");
            }
            throw ReviewPlanBlockersException(blockers);
        }
    });
    const HttpResponse response = co_await std::move(sending);
    const Json& body = response.data();
    if (!body.is_object()) {
        ActivateResult result;
        result.activated = true;
        co_return result;
    }
    ActivateResult result = ActivateResult::fromJson(planApiDataOrBody(body));
    co_return result;
}
