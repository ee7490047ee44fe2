#pragma once

#include "theme/app_icons.h"
#include "widgets/onboarding/onboarding_tile_surface.h"

#include <functional>

class LineIconView;
class StyledTextLabel;

enum class ChoiceCardLayout { horizontal, vertical };

// The large option card of the onboarding entry screens: the icon in a bubble tinted with the
// accent, the title and its description; horizontal, the text takes the rest of the row and a
// chevron ends it (it moves a little to the right and takes the accent while hovered); vertical,
// the bubble stands above the text and there is no chevron. A completed tap (click, or Space /
// Enter with the focus) calls onTap; a press dragged off the card calls nothing.
class ChoiceCard final : public OnboardingTileSurface {
    Q_OBJECT
public:
    ChoiceCard(const QString& title, const QString& description, const AppIcon& icon, QColor accent,
               ChoiceCardLayout layout, std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] ChoiceCardLayout cardLayout() const { return m_layout; }
    // Null in the vertical layout.
    [[nodiscard]] QWidget* chevron() const { return m_chevron; }

private:
    QString m_title;
    ChoiceCardLayout m_layout;
    std::function<void()> m_onTap;
    QWidget* m_chevron = nullptr;
};
