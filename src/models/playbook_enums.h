#pragma once

#include <QString>

#include <optional>

// The enumerations of playbooks. Each has a diagnostic text "TypeName.value".

// The tag of the note that holds a playbook on the service.
enum class PlaybookScope {
    business,
    permanent,
    temporary,
    brandVoice,
    preferences,
    relationships,
    operations,
    custom,
};

// create: a new playbook; mergeIntoExisting: a merged text for an existing playbook;
// conflictsWithExisting: the proposal contradicts existing playbooks, listed as conflicts.
enum class PlaybookProposalDisposition { create, mergeIntoExisting, conflictsWithExisting };

// The user's choice for a conflicting proposal; the proposal card starts at keepNew.
enum class PlaybookConflictResolution { keepNew, keepOld, keepBoth };

// Compares exactly, case included, with the wire texts ("playbook:brand-voice"); absent or
// anything else is business.
[[nodiscard]] PlaybookScope playbookScopeFromWire(const std::optional<QString>& text);
[[nodiscard]] QString playbookScopeWire(PlaybookScope value);

// "merge-into-existing" and "conflicts-with-existing" give the named values; anything else is
// create.
[[nodiscard]] PlaybookProposalDisposition
playbookProposalDispositionFromWire(const std::optional<QString>& text);

// "keep-new", "keep-old", "keep-both": what the card sends as "conflictResolution".
[[nodiscard]] QString playbookConflictResolutionWire(PlaybookConflictResolution value);

[[nodiscard]] QString enumText(PlaybookScope value);
[[nodiscard]] QString enumText(PlaybookProposalDisposition value);
[[nodiscard]] QString enumText(PlaybookConflictResolution value);
