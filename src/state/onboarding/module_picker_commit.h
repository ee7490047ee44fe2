#pragma once

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

class DioClient;

// The module picker's commit: POST "/onboarding/substep/module-picker/picker/commit" with the
// picked areas as {"editedOutputs": outputs}, through `client`. Throws what the request threw.
[[nodiscard]] QCoro::Task<void> commitModulePicker(DioClient& client,
                                                   nlohmann::ordered_json outputs);
