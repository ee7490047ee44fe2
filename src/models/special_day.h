#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

enum class SpecialDayType {
    Birthday,
    WorkAnniversary,
    WeddingAnniversary,
    Other,
};

// "birthday", "work anniversary", "wedding anniversary" after lower-casing and trimming; anything
// else, empty text included, gives Other.
[[nodiscard]] SpecialDayType specialDayTypeFromLabel(const QString& label);
// "Birthday", "Work Anniversary", "Wedding Anniversary", "Other".
[[nodiscard]] QString standardLabel(SpecialDayType value);
// "SpecialDayType.WORK_ANNIVERSARY".
[[nodiscard]] QString enumText(SpecialDayType value);

// A day of a contact that comes back every year (a birthday). On the wire: {"label", "date"},
// the type travelling as its label. Immutable.
class SpecialDay final {
public:
    struct Fields {
        SpecialDayType type = SpecialDayType::Other;
        // The user's own label; only Other days carry one.
        std::optional<QString> customLabel = {};
        // Only its year, month and day count, taken as held (UTC or local).
        Timestamp date = {};
    };

    explicit SpecialDay(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "date" is required; "id" is checked to be text and dropped. A label that names no
    // standard day becomes the custom label, as sent.
    [[nodiscard]] static SpecialDay fromJson(const nlohmann::ordered_json& json);
    // {"label": displayName(), "date": "YYYY-MM-DD"}.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // The non-empty custom label of an Other day, else the standard label of the type.
    [[nodiscard]] QString displayName() const;

    [[nodiscard]] SpecialDayType type() const { return m_f.type; }
    [[nodiscard]] const std::optional<QString>& customLabel() const { return m_f.customLabel; }
    [[nodiscard]] const Timestamp& date() const { return m_f.date; }

private:
    Fields m_f;
};
