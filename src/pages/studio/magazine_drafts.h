#pragma once

#include "models/deck_magazine_records.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>

// One story object of a magazine issue's spec, read with defaults. Keys it does not know pass
// through untouched.
class MagazineStoryDraft final {
public:
    explicit MagazineStoryDraft(nlohmann::ordered_json story)
        : m_story(std::move(story))
    {
    }

    [[nodiscard]] const nlohmann::ordered_json& json() const { return m_story; }
    [[nodiscard]] QString id() const;
    [[nodiscard]] QString headline() const;
    [[nodiscard]] std::optional<QString> kicker() const;
    [[nodiscard]] std::optional<QString> standfirst() const;
    [[nodiscard]] std::optional<QString> byline() const;
    [[nodiscard]] QString body() const;
    [[nodiscard]] QString templateId() const;
    // The entries of "pullQuotes" that are objects.
    [[nodiscard]] QList<nlohmann::ordered_json> pullQuotes() const;

    // The whole story with these values: a copy of the story (its keys in their order), the
    // six keys set in this order, then every key whose value is absent or null removed.
    [[nodiscard]] nlohmann::ordered_json
    mergedWith(const QString& headline, const std::optional<QString>& kicker,
               const std::optional<QString>& standfirst, const std::optional<QString>& byline,
               const QString& body, const QList<nlohmann::ordered_json>& pullQuotes) const;

private:
    nlohmann::ordered_json m_story;
};

// One ad or branding space of an issue's spec, read with defaults.
class MagazineSlotDraft final {
public:
    explicit MagazineSlotDraft(nlohmann::ordered_json slot)
        : m_slot(std::move(slot))
    {
    }

    [[nodiscard]] const nlohmann::ordered_json& json() const { return m_slot; }
    [[nodiscard]] QString id() const;
    [[nodiscard]] QString kind() const;
    [[nodiscard]] QString size() const;
    [[nodiscard]] nlohmann::ordered_json fill() const;
    [[nodiscard]] QString fillKind() const;
    // The "placement" object; an empty object when absent or not an object.
    [[nodiscard]] nlohmann::ordered_json placement() const;
    [[nodiscard]] bool isFilled() const { return fillKind() != QStringLiteral("unfilled"); }

private:
    nlohmann::ordered_json m_slot;
};

// The texts of the magazine editor's tabs.
namespace MagazineTexts {

// A story's headline by its id, or nothing when no story has that id.
using StoryLookup = std::function<std::optional<MagazineStoryDraft>(const QString& id)>;

struct TemplateEntry {
    QString id;
    QString label;
};
[[nodiscard]] const QList<TemplateEntry>& storyTemplates();
// The label of a template id; the id itself for an unknown one; "Template" for none.
[[nodiscard]] QString templateLabel(const QString& templateId);

[[nodiscard]] QString sizeLabel(const QString& size);
[[nodiscard]] QString kindLabel(const QString& kind);
[[nodiscard]] QString describePlacement(const nlohmann::ordered_json& placement,
                                        const StoryLookup& stories);
[[nodiscard]] QString mimeForImageExtension(const QString& extension);
[[nodiscard]] QString prettifyMaster(const QString& master);
[[nodiscard]] QString pageLabel(const MagazinePaginationPage& page, const StoryLookup& stories);
// "Page 3" or "Pages 3–5".
[[nodiscard]] QString pageRange(const MagazinePaginationStory& story);

} // namespace MagazineTexts
