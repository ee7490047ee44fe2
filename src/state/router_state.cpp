#include "state/router_state.h"

std::optional<QString> RouterState::query(const QString& name) const
{
    for (const auto& [key, value] : queryItems) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

QString RouterState::queryOr(const QString& name, const QString& fallback) const
{
    return query(name).value_or(fallback);
}

QString RouterState::param(const QString& name, const QString& fallback) const
{
    const auto it = pathParameters.constFind(name);
    return it == pathParameters.constEnd() ? fallback : *it;
}
