#pragma once

#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

class ElegantToneChip;
class StyledTextLabel;

// A short advisory: an ElegantCard (padding 12, radius 6, standard elevation, the tone colour as
// its accent border) holding, aligned to the top, a solid tone chip with the label, a gap of 8
// and the body in bodyMedium in the surrounding text colour.
class ElegantAdvisoryCard final : public ElegantCard {
    Q_OBJECT
public:
    static constexpr double kPadding = 12;
    static constexpr double kGap = 8;

    ElegantAdvisoryCard(const QString& label, const QString& body, ElegantTone tone,
                        QWidget* parent = nullptr);

    [[nodiscard]] ElegantToneChip* chip() const { return m_chip; }
    [[nodiscard]] StyledTextLabel* bodyLabel() const { return m_body; }

protected:
    void changeEvent(QEvent* event) override;

private:
    ElegantToneChip* m_chip = nullptr;
    StyledTextLabel* m_body = nullptr;
};
