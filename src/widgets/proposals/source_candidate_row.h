#pragma once

#include "theme/ui/ink_tap_surface.h"

#include <QString>

#include <functional>

class StyledTextLabel;

// One candidate source as a full-width radio row: a 16-px ring (filled in the middle when
// selected), the label (semibold when selected) and, when asked, a "Best match" chip. Selected
// rows are filled with the info blue at 8 % and bordered at 45 %; the others use the card
// colour with a faint neutral hairline. A tap (pointer, Enter or Space) runs `onSelect`.
class SourceCandidateRow final : public InkTapSurface {
    Q_OBJECT
public:
    static constexpr double kRadius = 8;

    SourceCandidateRow(const QString& label, bool selected, bool bestMatch,
                       std::function<void()> onSelect, QWidget* parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool showsBestMatch() const { return m_bestMatch; }

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;

private:
    QString m_label;
    bool m_selected;
    bool m_bestMatch;
};
