#include "state/onboarding/onboarding_flavor_lines.h"

#include "data/persona_catalogue.h"
#include "data/persona_role.h"

QStringList OnboardingFlavorLines::linesOf(const PersonaRole* role)
{
    QStringList lines;
    if (!role) {
        return lines;
    }
    for (const QLatin1String& line : role->workingLines) {
        if (!line.isEmpty()) {
            lines.append(QString(line));
        }
    }
    return lines;
}

const PersonaRole* OnboardingFlavorLines::pickedRole(const std::optional<QString>& roleId)
{
    if (!roleId || roleId->isEmpty()) {
        return nullptr;
    }
    return findRoleById(*roleId);
}

int OnboardingFlavorLines::nextIndex(int current, int drawn, int count)
{
    if (count <= 1) {
        return 0;
    }
    if (drawn == current) {
        return (drawn + 1) % count;
    }
    return drawn;
}
