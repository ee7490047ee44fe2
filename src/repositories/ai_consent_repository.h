#pragma once

#include "models/ai_consent_status.h"

#include <qcorotask.h>

// Granting the consent to AI processing. Stateless; talks through the shared DioClient, which
// sends "/user/ai-consent" without the delegation headers, so the consent is always the
// signed-in user's own. Every failure is logged and raised as AiConsentException: a reply of
// another shape than the ok envelope with "Server returned an unexpected response shape.",
// anything else with a fixed message.
class AiConsentRepository final {
public:
    // Sends {"granted": true}; answers the status read from "data".
    [[nodiscard]] QCoro::Task<AiConsentStatus> grant() const;
};
