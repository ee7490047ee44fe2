#pragma once

#include <qcorotask.h>

// The one call setting of the user, "transcriptDisclosure". Stateless; talks through the shared
// DioClient. Replies are read under the ok envelope ("ok" or "success" and an object under
// "data"). Every failure is logged and raised as VoicePreferencesException: a reply of another
// shape with "Server returned an unexpected response shape.", anything else with a fixed
// message.
class VoicePreferencesRepository final {
public:
    // "data"."prefs" must be an object; its flag, false when absent.
    [[nodiscard]] QCoro::Task<bool> fetch() const;
    // Sends {"transcriptDisclosure": enabled}; answers the saved flag, which the reply must
    // carry under "data"."prefs".
    [[nodiscard]] QCoro::Task<bool> update(bool transcriptDisclosure) const;
};
