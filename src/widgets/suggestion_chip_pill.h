#pragma once

#include "theme/ui/decorated_tap_surface.h"

#include <QString>

#include <functional>

class StyledTextLabel;

// A rounded pill holding one prompt label; a tap calls back. Two looks:
// - chip: the follow-up chips under the transcript (14 px, medium weight, warm near-black, a
//   hairline warm border and a faint shadow);
// - prompt: the prompt pills of the home feed (primary text at medium weight, a hairline
//   neutral border, a soft shadow in the light theme only).
class SuggestionChipPill final : public DecoratedTapSurface {
    Q_OBJECT
public:
    enum class Look { chip, prompt };

    SuggestionChipPill(const QString& label, Look look, std::function<void()> onTap,
                       QWidget* parent = nullptr);

    [[nodiscard]] QString label() const;

private:
    StyledTextLabel* m_label = nullptr;
};
