#include "utils/parsed_location.h"

#include "utils/uri_components.h"

#include <QStringList>

ParsedLocation ParsedLocation::parse(const QString& location)
{
    ParsedLocation parsed;
    const QString rest = location.section(QLatin1Char('#'), 0, 0);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    parsed.path = question < 0 ? rest : rest.left(question);
    if (question >= 0) {
        const QString query = rest.mid(question + 1);
        for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            const QString key = equals < 0 ? item : item.left(equals);
            const QString value = equals < 0 ? QString() : item.mid(equals + 1);
            parsed.queryItems.append({UriComponents::decodeQueryComponent(key),
                                      UriComponents::decodeQueryComponent(value)});
        }
    }
    return parsed;
}

std::optional<QString> ParsedLocation::queryValue(const QString& key) const
{
    for (const auto& [name, value] : queryItems) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}
