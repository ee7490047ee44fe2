#pragma once

#include <QFlags>
#include <QLatin1String>

#include <array>
#include <span>

// Who a persona role is offered to: an individual or an organisation.
enum class PersonaAccountType { self = 0x1, business = 0x2 };
Q_DECLARE_FLAGS(PersonaAccountTypes, PersonaAccountType)
Q_DECLARE_OPERATORS_FOR_FLAGS(PersonaAccountTypes)

// One role of the onboarding persona catalogue. Constant data: every text points into the
// program's read-only data and lives as long as the program.
struct PersonaRole final {
    // Kept by the onboarding among its selections under "role".
    QLatin1String id;
    // Shown on the role's tile and in the preview heading.
    QLatin1String label;
    // The profession type that the service knows the role by.
    QLatin1String professionType;
    // A Lucide icon name; two roles may share one.
    QLatin1String icon;
    // Shown in the preview card of the picked role.
    std::array<QLatin1String, 4> benefits;
    // Shown one at a time while the onboarding works for this user.
    std::array<QLatin1String, 6> workingLines;
    PersonaAccountTypes accountTypes;
    // Further words the role search matches besides the label and the profession type.
    std::span<const QLatin1String> keywords;

    [[nodiscard]] constexpr bool isOfferedTo(PersonaAccountType type) const
    {
        return accountTypes.testFlag(type);
    }
};
