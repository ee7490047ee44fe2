#pragma once

#include <memory>

#include "models/onboarding_plan_records.h"

#include "services/rest/onboarding/onboarding_plan_apis.h"

#include <qcorotask.h>

class DioClient;

// The service answered 409: the plan this row belongs to is already locked in.
class RowPatchConflictException final : public OnboardingPlanError {
public:
    RowPatchConflictException()
        : OnboardingPlanError(QStringLiteral("RowPatchConflictException: sheet already approved"))
    {
    }
};

// The service answered 422: it could not apply the instruction.
class RowPatchUnprocessableException final : public OnboardingPlanError {
public:
    explicit RowPatchUnprocessableException(QString message)
        : OnboardingPlanError(QStringLiteral("RowPatchUnprocessableException: ") + message)
        , message(std::move(message))
    {
    }
    QString message;
};

// Changes one plan row by a one-line instruction: POST "/onboarding/patch-row".
class OnboardingRowPatchApi final {
public:
    static constexpr auto kDefaultUnprocessable =
        "That change could not be applied. Try rephrasing.";
    static constexpr auto kDefaultRefused = OnboardingPlanSheetApi::kDefaultRefused;

    explicit OnboardingRowPatchApi(DioClient& client);

    // The reply's "data" object as a RowPatchResult. 409 raises RowPatchConflictException; 422
    // RowPatchUnprocessableException with the message under "data"."message" when the body has a
    // "data" object, else the body's "message", else the default; 400 and 404 a general failure
    // with the body's "message" or the default. A reply of another shape is a general failure.
    [[nodiscard]] QCoro::Task<RowPatchResult> patchRow(RowPatchRequest request) const;

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};
