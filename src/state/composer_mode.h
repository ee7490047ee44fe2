#pragma once

#include <QString>

// Who writes the outgoing text of a composer. The order is relied on: you, youPlusAiRefine,
// aiRegen.
enum class ComposerMode {
    // The user's own text goes unchanged to the bound direct-message thread.
    you,
    // A message to the assistant, or, for a bound thread, guidance for the assistant's draft.
    youPlusAiRefine,
    // The assistant drafts (or redrafts) the reply to the bound thread on its own.
    aiRegen,
};

// "ComposerMode.you".
[[nodiscard]] QString enumText(ComposerMode mode);
