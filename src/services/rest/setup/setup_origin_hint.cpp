#include "services/rest/setup/setup_origin_hint.h"

#include <array>

QString setupOriginHintWire(SetupOriginHint hint)
{
    switch (hint) {
    case SetupOriginHint::newSession:
        return QStringLiteral("new");
    case SetupOriginHint::restrategize:
        return QStringLiteral("restrategize");
    case SetupOriginHint::edit:
        return QStringLiteral("edit");
    case SetupOriginHint::dashboardTyped:
        return QStringLiteral("dashboard-typed");
    }
    return QStringLiteral("new");
}

std::optional<SetupOriginHint> setupOriginHintFromWire(const QString& word)
{
    constexpr std::array kHints = {SetupOriginHint::newSession, SetupOriginHint::restrategize,
                                   SetupOriginHint::edit, SetupOriginHint::dashboardTyped};
    for (const SetupOriginHint hint : kHints) {
        if (setupOriginHintWire(hint) == word) {
            return hint;
        }
    }
    return std::nullopt;
}
