#include "state/floating_composer_policy.h"

#include "state/shell_mode.h"

#include <array>

namespace {
struct PolicyRow {
    const char* prefix;
    FloatingComposerPolicy policy;
};

using P = FloatingComposerPolicy;
constexpr std::array<PolicyRow, 24> kRows{{
    {"/dashboard", P::always},
    {"/scope", P::always},
    {"/unified-home", P::always},
    {"/goals", P::always},
    {"/decisions", P::always},
    {"/tasks", P::always},
    {"/calendar", P::always},
    {"/notes", P::always},
    {"/subjects", P::always},
    {"/input-streams", P::always},
    {"/office", P::always},
    {"/conversation", P::always},
    {"/messaging", P::always},
    {"/insight", P::always},
    {"/settings", P::never},
    {"/profile/playbooks/library", P::never},
    {"/profile/playbooks", P::always},
    {"/login", P::never},
    {"/reset-password", P::never},
    {"/collect-email", P::never},
    {"/post-auth-choice", P::never},
    {"/dev", P::never},
    {"/compact", P::never},
    {"/profile", P::inheritFromArea},
}};
} // namespace

FloatingComposerPolicy policyForRoute(const QString& path)
{
    if (path.isEmpty() || path == QLatin1String("/")) {
        return P::always;
    }
    // Two covering rows never share a length, so the longest one is the only candidate.
    const PolicyRow* best = nullptr;
    qsizetype bestLength = -1;
    for (const PolicyRow& row : kRows) {
        const QString prefix = QString::fromLatin1(row.prefix);
        if (ShellModeRules::isUnderPrefix(path, prefix) && prefix.size() > bestLength) {
            best = &row;
            bestLength = prefix.size();
        }
    }
    if (!best || best->policy == P::inheritFromArea) {
        return P::never;
    }
    return best->policy;
}
