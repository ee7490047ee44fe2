#include "state/drill_route.h"

#include "models/home_widget.h"
#include "utils/json_read.h"
#include "utils/uri_components.h"

#include <QStringList>

#include <nlohmann/json.hpp>

namespace {
// A non-empty text under `key` of the object under `objectKey`; anything else is absent.
std::optional<QString> nestedText(const nlohmann::ordered_json& metadata, const char* objectKey,
                                  const char* key)
{
    const auto* object = JsonRead::lenientObject(metadata, objectKey);
    if (!object) {
        return std::nullopt;
    }
    auto text = JsonRead::lenientText(*object, key);
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

QString drillLocation(const QString& layoutId, const QString& title,
                      const nlohmann::ordered_json& metadata)
{
    QStringList params;
    if (const auto subjectId = nestedText(metadata, "subject", "id")) {
        params.append(QStringLiteral("subjectId=") +
                      UriComponents::encodeQueryComponent(*subjectId));
    }
    if (!title.isEmpty()) {
        params.append(QStringLiteral("title=") + UriComponents::encodeQueryComponent(title));
    }
    QString location = QStringLiteral("/insight/") + UriComponents::encodePathComponent(layoutId);
    if (!params.isEmpty()) {
        location += QLatin1Char('?') + params.join(QLatin1Char('&'));
    }
    return location;
}
} // namespace

std::optional<QString> drillRouteFor(const QString& title, const nlohmann::ordered_json& metadata)
{
    const auto layoutId = nestedText(metadata, "drillTarget", "layoutId");
    if (!layoutId) {
        return std::nullopt;
    }
    return drillLocation(*layoutId, title, metadata);
}

std::optional<QString> drillRouteFor(const HomeWidget& card)
{
    const std::optional<QString> layoutId = card.drillLayoutId();
    if (!layoutId) {
        return std::nullopt;
    }
    return drillLocation(*layoutId, card.title(), card.metadata());
}
