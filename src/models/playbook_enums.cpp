#include "models/playbook_enums.h"

#include <array>

namespace {

struct ScopeName {
    PlaybookScope value;
    const char* wire;
    const char* name;
};

constexpr std::array<ScopeName, 8> kScopes{{
    {PlaybookScope::business, "playbook:business", "business"},
    {PlaybookScope::permanent, "playbook:permanent", "permanent"},
    {PlaybookScope::temporary, "playbook:temporary", "temporary"},
    {PlaybookScope::brandVoice, "playbook:brand-voice", "brandVoice"},
    {PlaybookScope::preferences, "playbook:preferences", "preferences"},
    {PlaybookScope::relationships, "playbook:relationships", "relationships"},
    {PlaybookScope::operations, "playbook:operations", "operations"},
    {PlaybookScope::custom, "playbook:custom", "custom"},
}};

const ScopeName& scopeName(PlaybookScope value)
{
    for (const ScopeName& scope : kScopes) {
        if (scope.value == value) {
            return scope;
        }
    }
    return kScopes.front();
}

} // namespace

PlaybookScope playbookScopeFromWire(const std::optional<QString>& text)
{
    if (text) {
        for (const ScopeName& scope : kScopes) {
            if (*text == QLatin1String(scope.wire)) {
                return scope.value;
            }
        }
    }
    return PlaybookScope::business;
}

QString playbookScopeWire(PlaybookScope value)
{
    return QString::fromLatin1(scopeName(value).wire);
}

PlaybookProposalDisposition playbookProposalDispositionFromWire(const std::optional<QString>& text)
{
    if (text == u"merge-into-existing") {
        return PlaybookProposalDisposition::mergeIntoExisting;
    }
    if (text == u"conflicts-with-existing") {
        return PlaybookProposalDisposition::conflictsWithExisting;
    }
    return PlaybookProposalDisposition::create;
}

QString playbookConflictResolutionWire(PlaybookConflictResolution value)
{
    switch (value) {
    case PlaybookConflictResolution::keepNew:
        return QStringLiteral("keep-new");
    case PlaybookConflictResolution::keepOld:
        return QStringLiteral("keep-old");
    case PlaybookConflictResolution::keepBoth:
        return QStringLiteral("keep-both");
    }
    return QStringLiteral("keep-new");
}

QString enumText(PlaybookScope value)
{
    return QStringLiteral("PlaybookScope.") + QLatin1String(scopeName(value).name);
}

QString enumText(PlaybookProposalDisposition value)
{
    switch (value) {
    case PlaybookProposalDisposition::create:
        return QStringLiteral("PlaybookProposalDisposition.create");
    case PlaybookProposalDisposition::mergeIntoExisting:
        return QStringLiteral("PlaybookProposalDisposition.mergeIntoExisting");
    case PlaybookProposalDisposition::conflictsWithExisting:
        return QStringLiteral("PlaybookProposalDisposition.conflictsWithExisting");
    }
    return QStringLiteral("PlaybookProposalDisposition.create");
}

QString enumText(PlaybookConflictResolution value)
{
    switch (value) {
    case PlaybookConflictResolution::keepNew:
        return QStringLiteral("PlaybookConflictResolution.keepNew");
    case PlaybookConflictResolution::keepOld:
        return QStringLiteral("PlaybookConflictResolution.keepOld");
    case PlaybookConflictResolution::keepBoth:
        return QStringLiteral("PlaybookConflictResolution.keepBoth");
    }
    return QStringLiteral("PlaybookConflictResolution.keepNew");
}
