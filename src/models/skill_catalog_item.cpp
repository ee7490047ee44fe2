#include "models/skill_catalog_item.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SkillCatalogItem SkillCatalogItem::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return SkillCatalogItem({
        .key = strictText(json, "key"),
        .label = strictText(json, "label"),
        .description = strictText(json, "description"),
        .category = strictText(json, "category"),
        .status = strictText(json, "status", QStringLiteral("tbd")),
        .isEnabled = strictFlag(json, "isEnabled", false),
    });
}

SkillCatalogItem SkillCatalogItem::withEnabled(bool enabled) const
{
    Fields f = m_f;
    f.isEnabled = enabled;
    return SkillCatalogItem(std::move(f));
}
