#include "models/deck_magazine_records.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

qint64 deckMagazineNumber(const Json& json, const char* key)
{
    return JsonRead::truncatedNumber(json, key).value_or(0);
}

template <class T> QList<T> deckMagazineObjects(const Json& json, const char* key)
{
    QList<T> records;
    const Json* list = JsonRead::find(json, key);
    if (!list) {
        return records;
    }
    if (!list->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromLatin1(key),
                            QStringLiteral("expected a list, found ") + JsonRead::typeName(*list));
    }
    for (const Json& entry : *list) {
        if (entry.is_object()) {
            records.append(T::fromJson(entry));
        }
    }
    return records;
}

void deckMagazineRequireText(const Json& json, const char* key)
{
    (void)JsonRead::optionalText(json, key);
}

} // namespace

DeckSaveResult DeckSaveResult::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    return {JsonRead::strictText(json, "fileId"), JsonRead::strictText(json, "downloadUrl"),
            JsonRead::strictText(json, "fingerprint"), JsonRead::strictText(json, "fileName")};
}

DeckExportResult DeckExportResult::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    deckMagazineRequireText(json, "mimeType");
    return {JsonRead::strictText(json, "downloadUrl"), JsonRead::strictText(json, "fileName")};
}

DeckVersion DeckVersion::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    deckMagazineRequireText(json, "parentArtifactId");
    DeckVersion version;
    version.artifactId = JsonRead::strictText(json, "artifactId");
    version.downloadUrl = JsonRead::optionalText(json, "downloadUrl");
    version.fileName = JsonRead::optionalText(json, "fileName");
    const std::optional<QString> boundAt = JsonRead::optionalText(json, "boundAt");
    const std::optional<Timestamp> parsed =
        boundAt ? Timestamp::parseIso8601(*boundAt) : std::nullopt;
    version.boundAt = parsed ? *parsed : Timestamp::fromMicrosSinceEpoch(0, false);
    return version;
}

MagazinePaginationPage MagazinePaginationPage::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    MagazinePaginationPage page;
    page.index = deckMagazineNumber(json, "index");
    page.side = JsonRead::strictText(json, "side", QStringLiteral("recto"));
    page.master = JsonRead::strictText(json, "master");
    page.ownerKind = JsonRead::strictText(json, "ownerKind");
    page.ownerId = JsonRead::optionalText(json, "ownerId");
    return page;
}

MagazinePaginationStory MagazinePaginationStory::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    (void)JsonRead::truncatedNumber(json, "pages");
    return {JsonRead::strictText(json, "id"), deckMagazineNumber(json, "startPage"),
            deckMagazineNumber(json, "endPage")};
}

MagazinePaginationSlot MagazinePaginationSlot::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    (void)JsonRead::optionalFlag(json, "filled");
    return {JsonRead::strictText(json, "id"), deckMagazineNumber(json, "page")};
}

MagazinePaginationInventory
MagazinePaginationInventory::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    return {deckMagazineNumber(json, "slotsTotal"), deckMagazineNumber(json, "slotsFilled"),
            deckMagazineNumber(json, "slotsUnfilled")};
}

MagazinePaginationWarning MagazinePaginationWarning::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    return {JsonRead::strictText(json, "code"), JsonRead::strictText(json, "message"),
            JsonRead::optionalText(json, "ownerId")};
}

MagazinePaginationMap MagazinePaginationMap::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    MagazinePaginationMap map;
    map.totalPages = deckMagazineNumber(json, "totalPages");
    map.pages = deckMagazineObjects<MagazinePaginationPage>(json, "pages");
    map.stories = deckMagazineObjects<MagazinePaginationStory>(json, "stories");
    map.slots = deckMagazineObjects<MagazinePaginationSlot>(json, "slots");
    const Json* inventory = JsonRead::strictObject(json, "inventory");
    map.inventory = MagazinePaginationInventory::fromJson(inventory ? *inventory : Json::object());
    map.warnings = deckMagazineObjects<MagazinePaginationWarning>(json, "warnings");
    return map;
}

MagazineSaveResult MagazineSaveResult::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    const Json* bound = JsonRead::lenientObject(json, "boundArtifact");
    const Json* map = JsonRead::lenientObject(json, "paginationMap");
    if (!bound || !map) {
        throw DeckMagazineError(
            QStringLiteral("Magazine response missing boundArtifact/paginationMap."));
    }
    return {BoundArtifact::fromJson(*bound), MagazinePaginationMap::fromJson(*map)};
}
