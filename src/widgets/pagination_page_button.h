#pragma once

#include "theme/ui/ink_tap_surface.h"

#include <QString>

#include <functional>

class StyledTextLabel;

// One button of the page footer: the label (14, letter spacing 0.2, weight 600 when selected and
// 500 otherwise) in brandPrimary when selected, txtPrimary when enabled, txtTertiary at opacity
// 0.4 when disabled; padding 12 × 6; a brandPrimary fill at opacity 0.1 when selected, radius 4 for
// the fill and the ripple. Reports a tap only while enabled and not selected: the current page
// cannot be tapped.
class PaginationPageButton final : public InkTapSurface {
    Q_OBJECT
public:
    static constexpr double kSelectedFillOpacity = 0.1;
    static constexpr double kDisabledOpacity = 0.4;

    PaginationPageButton(const QString& label, bool enabled, bool selected,
                         std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] QString label() const;
    [[nodiscard]] bool isButtonEnabled() const { return m_enabled; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QColor labelColor() const;
    // A tap as the pointer or the keyboard would give it.
    void tap();
    // The button turned into another page's (the footer keeps its buttons across page changes);
    // repaints only when something shown changed.
    void setState(const QString& label, bool enabled, bool selected);

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;

private:
    bool m_enabled;
    bool m_selected;
    std::function<void()> m_onTap;
    StyledTextLabel* m_label = nullptr;
};
