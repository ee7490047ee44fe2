#pragma once

#include "models/onboarding_plan_records.h"

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <memory>
#include <exception>
#include <optional>
#include <string>

class DioClient;

// The typed failures of the onboarding plan clients. Every other failure of the HTTP client
// reaches the caller unchanged.
class OnboardingPlanError : public std::exception {
public:
    explicit OnboardingPlanError(QString text)
        : m_text(std::move(text))
        , m_what(m_text.toStdString())
    {
    }
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_text;
    std::string m_what;
};

// The read answered 409: no committed goals yet.
class PlanSheetsNoGoalsException final : public OnboardingPlanError {
public:
    PlanSheetsNoGoalsException()
        : OnboardingPlanError(QStringLiteral("PlanSheetsNoGoalsException: no committed goals"))
    {
    }
};

// Approve answered 409: the sheet was approved before.
class PlanSheetAlreadyApprovedException final : public OnboardingPlanError {
public:
    PlanSheetAlreadyApprovedException()
        : OnboardingPlanError(QStringLiteral("PlanSheetAlreadyApprovedException"))
    {
    }
};

// Approve answered 400.
class PlanSheetValidationException final : public OnboardingPlanError {
public:
    explicit PlanSheetValidationException(QString message)
        : OnboardingPlanError(QStringLiteral("PlanSheetValidationException: ") + message)
        , message(std::move(message))
    {
    }
    QString message;
};

class RulesPlanNoGoalsException final : public OnboardingPlanError {
public:
    explicit RulesPlanNoGoalsException(std::optional<QString> message)
        : OnboardingPlanError(QStringLiteral("RulesPlanNoGoalsException: ") +
                              message.value_or(QString()))
        , message(std::move(message))
    {
    }
    std::optional<QString> message;
};

class RulesPlanConflictException final : public OnboardingPlanError {
public:
    RulesPlanConflictException()
        : OnboardingPlanError(QStringLiteral("RulesPlanConflictException: already committed"))
    {
    }
};

class RulesPlanValidationException final : public OnboardingPlanError {
public:
    explicit RulesPlanValidationException(QString message)
        : OnboardingPlanError(QStringLiteral("RulesPlanValidationException: ") + message)
        , message(std::move(message))
    {
    }
    QString message;
};

class ReviewPlanAlreadyActivatedException final : public OnboardingPlanError {
public:
    ReviewPlanAlreadyActivatedException()
        : OnboardingPlanError(
              QStringLiteral("ReviewPlanAlreadyActivatedException: already activated"))
    {
    }
};

class ReviewPlanBlockersException final : public OnboardingPlanError {
public:
    explicit ReviewPlanBlockersException(QStringList blockers)
        : OnboardingPlanError(QStringLiteral("ReviewPlanBlockersException: ") +
                              blockers.join(QStringLiteral("; ")))
        , blockers(std::move(blockers))
    {
    }
    QStringList blockers;
};

class ReviewPlanInvalidCronException final : public OnboardingPlanError {
public:
    explicit ReviewPlanInvalidCronException(QString message)
        : OnboardingPlanError(message)
        , message(std::move(message))
    {
    }
    QString message;
};

class ReviewPlanGoalNotFoundException final : public OnboardingPlanError {
public:
    ReviewPlanGoalNotFoundException()
        : OnboardingPlanError(QStringLiteral("ReviewPlanGoalNotFoundException"))
    {
    }
};

// The plan sheets of the onboarding: read all, approve one. Holds only its HTTP client (the
// onboarding demonstration's while one runs, else the shared one).
class OnboardingPlanSheetApi final {
public:
    // The message of a refused change when the reply gives none (a row patch's too).
    static constexpr auto kDefaultRefused = "That change did not go through.";

    explicit OnboardingPlanSheetApi(DioClient& client);

    // GET "/onboarding/plan-sheets". 409 (as a reply or a failure) raises
    // PlanSheetsNoGoalsException; 404 reads as the empty response (nothing to plan); any other
    // failure, other 4xx included, reaches the caller. A body without an object under "data"
    // gives the empty response.
    [[nodiscard]] QCoro::Task<PlanSheetsResponse> getPlanSheets() const;
    // POST "/onboarding/plan-sheets/<id, one encoded segment>/approve" with {"rows", "questions"}.
    [[nodiscard]] QCoro::Task<PlanSheetApproveResult>
    approvePlanSheet(QString sheetId, QList<PlanSheetRow> rows,
                     QList<PlanSheetQuestion> questions) const;

    [[nodiscard]] static QString approvePath(const QString& sheetId);

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};

// The standing-rules plan of the onboarding.
class OnboardingRulesPlanApi final {
public:
    explicit OnboardingRulesPlanApi(DioClient& client);

    // GET "/onboarding/rules-plan"; 409 raises RulesPlanNoGoalsException.
    [[nodiscard]] QCoro::Task<RulesPlanData> getRulesPlan() const;
    // POST "/onboarding/rules-plan/commit" with {"flag", "skip", "judge": {"text"}}; 409 raises
    // RulesPlanConflictException, 400 RulesPlanValidationException.
    [[nodiscard]] QCoro::Task<CommitRulesPlanResult>
    commitRulesPlan(QList<RulesPlanFlagRow> flag, QString judgeText,
                    QList<RulesPlanSkipRow> skip) const;

    [[nodiscard]] static nlohmann::ordered_json commitBody(const QList<RulesPlanFlagRow>& flag,
                                                           const QString& judgeText,
                                                           const QList<RulesPlanSkipRow>& skip);

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};

// The review plan of the onboarding and its activation.
class OnboardingReviewPlanApi final {
public:
    explicit OnboardingReviewPlanApi(DioClient& client);

    // GET "/onboarding/review-plan"; read from "data" when it is an object, else the body.
    [[nodiscard]] QCoro::Task<ReviewPlanResponse> getReviewPlan() const;
    // POST "/onboarding/review-plan/update" with {"goalId", "cron"}; 400 raises
    // ReviewPlanInvalidCronException, 404 ReviewPlanGoalNotFoundException.
    [[nodiscard]] QCoro::Task<void> updateReviewLine(QString goalId, QString cron) const;
    // POST "/onboarding/activate"; 409 raises ReviewPlanAlreadyActivatedException, 422
    // ReviewPlanBlockersException. An empty reply counts as activated with nothing failed.
    [[nodiscard]] QCoro::Task<ActivateResult> activate() const;

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};
