#include "models/desktop_context_capture_result.h"

#include "models/desktop_context_foreground_info.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

CaptureResult CaptureResult::failure(const QString& reason)
{
    return CaptureResult({.captureMethod = QStringLiteral("error"), .error = reason});
}

CaptureResult CaptureResult::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    (void)JsonRead::optionalNumber(json, "elementsVisited");
    return CaptureResult({
        .text = JsonRead::strictText(json, "text"),
        .textTruncated = JsonRead::strictFlag(json, "textTruncated", false),
        .captureMethod = JsonRead::strictText(json, "captureMethod", QStringLiteral("unknown")),
        .browserUrl = JsonRead::optionalText(json, "browserUrl"),
        .browserTabTitle = JsonRead::optionalText(json, "browserTabTitle"),
        .durationMs = JsonRead::truncatedNumber(json, "durationMs").value_or(0),
        .error = JsonRead::optionalText(json, "error"),
        .foreground = JsonRead::object<DesktopContextForegroundInfo>(json, "foreground"),
    });
}
