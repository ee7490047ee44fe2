#pragma once

#include "models/onboarding_plan_records.h"
#include "services/net/request_scope.h"

#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class DioClient;
class OnboardingRowPatchApi;

// How one row edit ended, as the row editor shows it.
struct RowPatchReply {
    enum class Kind {
        patched,
        // The plan was locked in meanwhile (409).
        conflict,
        // The service could not apply the instruction (422); `message` says why.
        rejected,
        failed,
    };
    Kind kind = Kind::failed;
    // Only when patched.
    std::optional<RowPatchResult> result;
    QString message;
};

// The row edits of one step's row editors ("/onboarding/patch-row"), always through the account's
// client, never a demonstration's. The step's controller owns it: destroying it aborts the edits
// still running, whose editors are told they were dropped. UI thread only.
class RowPatchRequests final {
public:
    // `client` must outlive this object.
    explicit RowPatchRequests(DioClient& client);
    ~RowPatchRequests();
    RowPatchRequests(const RowPatchRequests&) = delete;
    RowPatchRequests& operator=(const RowPatchRequests&) = delete;

    // While an onboarding demonstration runs the editors are locked: they never write to the
    // real account.
    [[nodiscard]] static bool isLocked();

    // Sends one edit. None when it was dropped (this object went away): the caller touches
    // nothing then.
    [[nodiscard]] QCoro::Task<std::optional<RowPatchReply>> patch(RowPatchRequest request);

private:
    std::shared_ptr<const OnboardingRowPatchApi> m_api;
    RequestScope m_scope;
};
