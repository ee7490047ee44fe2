#include "repositories/playbook_note_entry.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array kPlatforms{"linkedin",  "instagram", "twitter", "x",       "facebook",
                                "youtube",   "reddit",    "tiktok",  "threads", "whatsapp",
                                "pinterest", "snapchat",  "news"};
constexpr std::array kLinesOfWork{"growth", "restaurant", "retail", "poultry", "politics"};

template <std::size_t N> bool isOneOf(const QString& tag, const std::array<const char*, N>& names)
{
    for (const char* name : names) {
        if (tag == QLatin1String(name)) {
            return true;
        }
    }
    return false;
}

std::optional<Timestamp> validityTime(const Json* validity, const char* key)
{
    if (!validity) {
        return std::nullopt;
    }
    const std::optional<QString> text = JsonRead::lenientText(*validity, key);
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    return Timestamp::parseIso8601(*text);
}

} // namespace

PlaybookNoteEntry PlaybookNoteEntry::fromJson(const Json& json)
{
    using namespace JsonRead;
    Note note = Note::fromJson(json);
    std::optional<QString> subjectId = lenientText(json, "subjectId");
    if (subjectId && subjectId->isEmpty()) {
        subjectId.reset();
    }
    const Json* metadata = lenientObject(json, "metadata");
    std::optional<QString> subjectName;
    const Json* validity = nullptr;
    if (metadata) {
        if (const auto name = lenientText(*metadata, "subjectName")) {
            const QString trimmed = name->trimmed();
            if (!trimmed.isEmpty()) {
                subjectName = trimmed;
            }
        }
        validity = lenientObject(*metadata, "validity");
    }
    return PlaybookNoteEntry({
        .note = std::move(note),
        .subjectId = std::move(subjectId),
        .subjectName = std::move(subjectName),
        .validFrom = validityTime(validity, "from"),
        .validUntil = validityTime(validity, "until"),
    });
}

QStringList PlaybookNoteEntry::platforms() const
{
    QStringList found;
    for (const QString& tag : m_f.note.playbookTags()) {
        if (!isOneOf(tag, kPlatforms)) {
            continue;
        }
        const QString platform = tag == QLatin1String("x") ? QStringLiteral("twitter") : tag;
        if (!found.contains(platform)) {
            found.append(platform);
        }
    }
    return found;
}

std::optional<QString> PlaybookNoteEntry::lineOfWorkCategory() const
{
    for (const QString& tag : m_f.note.playbookTags()) {
        if (isOneOf(tag, kLinesOfWork)) {
            return tag;
        }
    }
    return std::nullopt;
}

bool PlaybookNoteEntry::isTemporary() const
{
    return m_f.note.tags().contains(QStringLiteral("playbook:temporary"));
}
