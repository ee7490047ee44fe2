#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

class QWidget;

// The inline card of every answer type. A card reads only its descriptor, calls onCommit once
// per answer and never posts anything itself (the file card sends its file through the host's
// calls); it has no busy or error state of its own.
class SubstepRendererRegistry final {
public:
    SubstepRendererRegistry() = delete;

    // A new card for descriptor.answerType; the caller owns it.
    // `calls` are what the cards send through (see SubstepCalls).
    [[nodiscard]] static QWidget* build(const SubstepDescriptor& descriptor, SubstepCommit onCommit,
                                        const SubstepCalls& calls = {});
};
