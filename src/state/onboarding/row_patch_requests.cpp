#include "state/onboarding/row_patch_requests.h"

#include "services/net/onboarding_http_override.h"
#include "services/rest/onboarding/onboarding_row_patch_api.h"

RowPatchRequests::RowPatchRequests(DioClient& client)
    : m_api(std::make_shared<const OnboardingRowPatchApi>(client))
{
}

RowPatchRequests::~RowPatchRequests() = default;

bool RowPatchRequests::isLocked()
{
    return OnboardingHttpOverride::isActive();
}

QCoro::Task<std::optional<RowPatchReply>> RowPatchRequests::patch(RowPatchRequest request)
{
    const std::shared_ptr<const OnboardingRowPatchApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api, request] { return api->patchRow(request); };
    auto outcome = co_await m_scope.run(std::move(call));
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    RowPatchReply reply;
    if (outcome.succeeded()) {
        reply.kind = RowPatchReply::Kind::patched;
        reply.result = std::move(outcome.value());
        co_return reply;
    }
    try {
        outcome.rethrow();
    } catch (const RowPatchConflictException&) {
        reply.kind = RowPatchReply::Kind::conflict;
    } catch (const RowPatchUnprocessableException& error) {
        reply.kind = RowPatchReply::Kind::rejected;
        reply.message = error.message;
    } catch (...) {
        reply.kind = RowPatchReply::Kind::failed;
    }
    co_return reply;
}
