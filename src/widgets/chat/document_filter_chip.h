#pragma once

#include "theme/ui/decorated_tap_surface.h"

#include <QString>

#include <functional>

class StyledTextLabel;

// A kind filter of the document picker: a rounded pill with its label. Selected, the accent
// takes the fill (faintly), the border and the label; otherwise a hairline border and the
// secondary text colour. Hovered, a faint wash. A tap calls the action; the owner sets the
// selected flag.
class DocumentFilterChip final : public DecoratedTapSurface {
    Q_OBJECT
public:
    static constexpr double kHeight = 28;
    static constexpr double kRadius = 14;

    DocumentFilterChip(const QString& label, bool selected, std::function<void()> onTap,
                       QWidget* parent = nullptr);

    [[nodiscard]] QString label() const;
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

private:
    StyledTextLabel* m_label = nullptr;
    bool m_selected = false;
};
