#pragma once

#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <functional>
#include <optional>

class StyledTextLabel;

// One choice of the scope lists: a card (padding 12, radius 6, standard elevation, outlined in
// the accent when selected) holding a 16-pixel mark, a 12 gap and the label on one line (14,
// primary text colour). The mark is the icon asset tinted accent or secondary when one is given,
// otherwise a check mark in the accent that is only drawn when selected. A tap, Enter or Space
// runs `onTap`.
class ScopeChoiceRow final : public ElegantCard {
    Q_OBJECT
public:
    static constexpr double kMarkSize = 16;

    ScopeChoiceRow(const QString& label, bool selected, int selectedWeight, int weight,
                   std::optional<QString> iconAsset, std::function<void()> onTap,
                   QWidget* parent = nullptr);

    // `row` set 12 in from the sides with 2 above and below, as the lists place it.
    [[nodiscard]] static QWidget* inset(ScopeChoiceRow* row);

    [[nodiscard]] QString label() const;
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] int labelWeight() const;

private:
    bool m_selected;
    StyledTextLabel* m_label = nullptr;
};
