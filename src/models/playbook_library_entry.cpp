#include "models/playbook_library_entry.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

PlaybookLibraryEntry PlaybookLibraryEntry::fromJson(const nlohmann::ordered_json& json)
{
    const auto text = [&json](const char* key) {
        return JsonRead::anyAsText(json, key).value_or(QString());
    };
    return PlaybookLibraryEntry({
        .tag = text("tag"),
        .title = text("title"),
        .summary = text("summary"),
        .vertical = text("vertical"),
        .imported = JsonRead::trueOnlyFlag(json, "imported"),
    });
}

PlaybookLibraryEntry PlaybookLibraryEntry::copyWithImported(bool imported) const
{
    Fields f = m_f;
    f.imported = imported;
    return PlaybookLibraryEntry(std::move(f));
}
