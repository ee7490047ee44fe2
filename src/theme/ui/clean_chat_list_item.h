#pragma once

#include "theme/ui/ink_tap_surface.h"
#include "utils/timestamp.h"

#include <QString>

#include <functional>
#include <optional>

class ClampedTextLabel;
class StyledTextLabel;

// A conversation row drawn from ListRowStyles::chat, its colours read at paint time: the icon
// asset (22, txtSecondary), the title (16, weight 600, one line) with the relative time of
// updatedAt beside it (11, txtTertiary), the preview under them (14, weight 300, txtSecondary, at
// most two lines) when it has text, and a chevron (20, txtTertiary at 0.5). Padding 20, on a
// transparent tappable surface with a radius of 6. Stateless: it reports taps only.
class CleanChatListItem final : public InkTapSurface {
    Q_OBJECT
public:
    struct Options {
        QString title;
        std::optional<QString> preview;
        // For example a provider icon or "assets/icons/conversation.svg".
        QString iconAsset;
        std::function<void()> onTap;
        Timestamp updatedAt;
    };

    explicit CleanChatListItem(const Options& options, QWidget* parent = nullptr);

    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString timeText() const;
    // Null when there is no preview.
    [[nodiscard]] ClampedTextLabel* previewLabel() const { return m_preview; }

private:
    StyledTextLabel* m_title = nullptr;
    StyledTextLabel* m_time = nullptr;
    ClampedTextLabel* m_preview = nullptr;
};
