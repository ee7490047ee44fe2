#pragma once

#include "data/persona_role.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

// The rules of the persona pick: which roles the grid offers for an account type and a search,
// the preview heading, the website as sent, the grid's columns and the two request bodies.
class DioClient;

namespace PersonaPickRules {

// "self" or "business".
[[nodiscard]] QString wireValue(PersonaAccountType type);

// The label, the profession type with "_" read as a blank, or an alias contains `query`
// (already trimmed and lower-cased); an empty query matches every role.
[[nodiscard]] bool roleMatchesQuery(const PersonaRole& role, const QString& query);
// The catalogue roles offered for `type`, in catalogue order, that match the search (trimmed and
// compared without case).
[[nodiscard]] QList<const PersonaRole*> rolesForType(PersonaAccountType type,
                                                     const QString& search);

// "What you'll get" for the catch-all; otherwise "What you'll get as a(n) <label>".
[[nodiscard]] QString previewHeading(const PersonaRole& role);
// Trimmed; "https://" put in front unless it starts with "http://" or "https://".
[[nodiscard]] QString normalizeWebsite(const QString& text);

// The width (logical pixels) from which the account-type tiles stand side by side and the
// preview's Continue stands at the right instead of below at full width.
inline constexpr double kSideBySideWidth = 620;

// From 900 wide the number of roles (1 to 5); from 620, 3; below, 2.
[[nodiscard]] int roleColumns(double width, int roleCount);
// The content column: 0.6 of the width from 1440 on, else 0.8, held between min(720, width)
// and 1320.
[[nodiscard]] double contentWidth(double available);

struct Pick {
    const PersonaRole* role = nullptr;
    std::optional<PersonaAccountType> accountType;
    QString businessName;
    QString website;
    QString introduction;
    QStringList platforms;
};

// PUT "/user/profile": "professionType", then "accountType", "businessName" and
// "businessWebsite" when present (the name and the website trimmed, left out when blank; the
// website normalised).
[[nodiscard]] nlohmann::ordered_json profileBody(const Pick& pick);
// The introduction's data: "roleId", "professionType", the three above when present,
// "introduction" (trimmed, when not blank) and "onboardingPlatforms" in order.
[[nodiscard]] nlohmann::ordered_json introductionData(const Pick& pick);

// Sends profileBody(pick) through `client`; throws what the request threw.
[[nodiscard]] QCoro::Task<void> saveProfile(DioClient& client, Pick pick);

} // namespace PersonaPickRules
