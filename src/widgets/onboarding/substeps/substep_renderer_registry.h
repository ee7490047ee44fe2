#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

class QWidget;

// The inline card of every answer type. A card reads only its descriptor, calls onCommit once
// per answer and never posts anything itself; it has no busy or error state of its own.
class SubstepRendererRegistry final {
public:
    SubstepRendererRegistry() = delete;

    // A new card for descriptor.answerType; the caller owns it.
    [[nodiscard]] static QWidget* build(const SubstepDescriptor& descriptor,
                                        SubstepCommit onCommit);
};
