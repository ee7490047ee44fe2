#pragma once

#include <QString>

// The one action an error panel offers: "Try again" (the screen's own retry), "Open
// Connections" ("/settings"), "Sign in" ("/login"), or no button.
enum class FriendlyErrorCta { retry, reconnect, signIn, none };

// "FriendlyErrorCta." followed by the value name ("FriendlyErrorCta.signIn").
[[nodiscard]] QString friendlyErrorCtaName(FriendlyErrorCta cta);
