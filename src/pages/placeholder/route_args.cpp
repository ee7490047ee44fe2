#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

namespace RouteArgs {

std::optional<QString> path(const RouterState& state, const QString& name)
{
    const auto it = state.pathParameters.constFind(name);
    if (it == state.pathParameters.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

QString pathOr(const RouterState& state, const QString& name, const QString& fallback)
{
    const std::optional<QString> value = path(state, name);
    return value && !value->isEmpty() ? *value : fallback;
}

std::optional<QString> query(const RouterState& state, const QString& name)
{
    for (const auto& [key, value] : state.queryItems) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

QString queryOr(const RouterState& state, const QString& name, const QString& fallback)
{
    const std::optional<QString> value = query(state, name);
    return value && !value->isEmpty() ? *value : fallback;
}

std::optional<QString> nonEmptyQuery(const RouterState& state, const QString& name)
{
    std::optional<QString> value = query(state, name);
    if (value && value->isEmpty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QString> given(bool present)
{
    return present ? std::optional<QString>(u"given"_s) : std::nullopt;
}

PlaceholderPage* placeholder(const RouterState& state, const QString& title,
                             QList<PlaceholderArgument> arguments)
{
    arguments.append({u"extra"_s, given(state.hasExtra())});
    return new PlaceholderPage(title, state.fullPattern, arguments);
}

} // namespace RouteArgs
