#include "models/friendly_error_cta.h"

QString friendlyErrorCtaName(FriendlyErrorCta cta)
{
    switch (cta) {
    case FriendlyErrorCta::retry:
        return QStringLiteral("FriendlyErrorCta.retry");
    case FriendlyErrorCta::reconnect:
        return QStringLiteral("FriendlyErrorCta.reconnect");
    case FriendlyErrorCta::signIn:
        return QStringLiteral("FriendlyErrorCta.signIn");
    case FriendlyErrorCta::none:
        return QStringLiteral("FriendlyErrorCta.none");
    }
    return QStringLiteral("FriendlyErrorCta.none");
}
