#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

// Saving the settings of one dashboard card instance on the API host.
class WidgetSettingsService final {
public:
    // PATCH "/dashboard/widget-instance/<id, percent-encoded>" with `patch` as the body, through
    // the shared HTTP client (which shows its own toast when the request fails). Throws its
    // DioException for a failed request, and a DioException carrying the reply with the message
    // "Unexpected response (<status>)" for any reply whose status is not exactly 200. An id that
    // cannot be a path segment (empty, "." or "..") fails before anything is sent.
    static QCoro::Task<void> patchInstance(QString widgetInstanceId, nlohmann::ordered_json patch);

    WidgetSettingsService() = delete;
};
