#pragma once

#include "models/notification_prefs.h"
#include "repositories/notification_preferences_response.h"

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

// The user's notification preferences. Stateless; talks through the shared DioClient. Replies
// are read under the ok envelope ("ok" or "success" and an object under "data"). Every failure
// is logged and raised as NotificationPreferencesException: a reply of another shape with
// "Server returned an unexpected response shape.", anything else with a fixed message.
class NotificationPreferencesRepository final {
public:
    // The saved preferences (the defaults when the reply carries no "prefs" object) and the
    // catalogue (its object elements; none when "catalog" is not a list).
    [[nodiscard]] QCoro::Task<NotificationPreferencesResponse> fetch() const;
    // Sends changes unchanged as the body and answers the saved preferences, which the reply
    // must carry under "data"."prefs".
    [[nodiscard]] QCoro::Task<NotificationPrefs> update(nlohmann::ordered_json changes) const;
};
