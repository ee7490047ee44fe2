#include "state/onboarding/module_picker_commit.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"

#include <nlohmann/json.hpp>

namespace {

HttpRequest modulePickerCommit(nlohmann::ordered_json outputs)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["editedOutputs"] = std::move(outputs);
    return HttpRequest::post(QStringLiteral("/onboarding/substep/module-picker/picker/commit"),
                             std::move(body));
}

} // namespace

QCoro::Task<void> commitModulePicker(DioClient& client, nlohmann::ordered_json outputs)
{
    (void)co_await client.request(modulePickerCommit(std::move(outputs)));
}
