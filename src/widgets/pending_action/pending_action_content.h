#pragma once

#include "widgets/pending_action/pending_action_content_inputs.h"

class QWidget;

// The column of the content that the record's type chooses (without its scroll area and outer
// insets). Decision drafts keep state of their own across rebuilds, so the page places their
// detail itself; here they are shown as the generic content.
[[nodiscard]] QWidget* buildPendingActionContent(const PendingActionContentInputs& inputs);
