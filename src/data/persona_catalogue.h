#pragma once

#include "data/persona_role.h"

#include <QStringView>

#include <span>

inline constexpr std::size_t kOnboardingPersonaRoleCount = 24;

// The roles a new user picks from, in the order the pick page shows them. The catch-all role
// stands outside the list.
[[nodiscard]] std::span<const PersonaRole, kOnboardingPersonaRoleCount> onboardingPersonaRoles();
// "freestyle": the "Something else" tile, offered to both account types.
[[nodiscard]] const PersonaRole& freestyleRole();

// The role with exactly this id (case included); "freestyle" gives the catch-all role. Null when
// none matches. The result lives as long as the program.
[[nodiscard]] const PersonaRole* findRoleById(QStringView id);
// The first role of the list with exactly this profession type; "OTHER" gives the catch-all
// role. Null when none matches. The result lives as long as the program.
[[nodiscard]] const PersonaRole* findRoleByProfessionType(QStringView professionType);
