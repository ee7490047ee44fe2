#include "models/cloud_connector_records.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <tuple>

using Json = nlohmann::ordered_json;

namespace {

// The value under key when it is a list (absent gives null); another type throws.
const Json* cloudRecordList(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    if (value && !value->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromLatin1(key),
                            QStringLiteral("expected a list"));
    }
    return value;
}

template <class T> QList<T> cloudRecordObjects(const Json& json, const char* key)
{
    QList<T> records;
    if (cloudRecordList(json, key)) {
        JsonRead::forEachObject(
            json, key, [&records](const Json& element) { records.append(T::fromJson(element)); });
    }
    return records;
}

QStringList cloudRecordTexts(const Json& json, const char* key)
{
    std::ignore = cloudRecordList(json, key);
    return JsonRead::textElements(json, key);
}

} // namespace

CloudSurfaceCaveat CloudSurfaceCaveat::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {JsonRead::strictText(json, "chip"), JsonRead::optionalText(json, "detail")};
}

CloudTrackingSurface CloudTrackingSurface::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CloudTrackingSurface surface;
    surface.key = JsonRead::strictText(json, "key");
    surface.label = JsonRead::strictText(json, "label");
    surface.description = JsonRead::strictText(json, "description");
    surface.defaultEnabled = JsonRead::strictFlag(json, "defaultEnabled", false);
    surface.cadenceMinutes = JsonRead::truncatedNumber(json, "cadenceMinutes").value_or(60);
    surface.caveats = cloudRecordObjects<CloudSurfaceCaveat>(json, "caveats");
    return surface;
}

CloudGrantPlaceholder CloudGrantPlaceholder::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {JsonRead::strictText(json, "token"), JsonRead::strictText(json, "label"),
            JsonRead::strictText(json, "hint")};
}

CloudGrantRecipe CloudGrantRecipe::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CloudGrantRecipe recipe;
    recipe.cloud = JsonRead::optionalText(json, "cloud");
    recipe.format = JsonRead::optionalText(json, "format");
    recipe.language = JsonRead::optionalText(json, "language");
    recipe.content = JsonRead::strictText(json, "content");
    recipe.placeholders = cloudRecordObjects<CloudGrantPlaceholder>(json, "placeholders");
    recipe.notes = cloudRecordTexts(json, "notes");
    recipe.surfaceKeys = cloudRecordTexts(json, "surfaceKeys");
    return recipe;
}

CloudSurfaceVerdict CloudSurfaceVerdict::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CloudSurfaceVerdict verdict;
    verdict.surface = JsonRead::strictText(json, "surface");
    verdict.ok = JsonRead::strictFlag(json, "ok", false);
    verdict.code = JsonRead::optionalText(json, "code");
    verdict.message = JsonRead::optionalText(json, "message");
    return verdict;
}
