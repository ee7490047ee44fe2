#pragma once

#include "state/ai_status_row_state.h"
#include "state/composer_mode.h"

#include <QString>

class ComposerCapabilities;

// The texts of the chat composer, chosen by mode and capabilities. The assistant is named by
// the app's display name.
class ComposerTexts final {
public:
    ComposerTexts() = delete;

    // The hint of the text field; `defaultHint` where mode and capabilities give none.
    [[nodiscard]] static QString hintFor(ComposerMode mode, const ComposerCapabilities& caps,
                                         const QString& defaultHint);
    // The line under (or inside) the input bar.
    [[nodiscard]] static QString disclaimerFor(ComposerMode mode, const ComposerCapabilities& caps);
    // The status line of the AI status row.
    [[nodiscard]] static QString aiStatusText(AiStatusRowState state);
    // The label of a mode in the mode toggle: "You", "You + AI", "AI".
    [[nodiscard]] static QString modeLabel(ComposerMode mode);
};
