#pragma once

#include "theme/ui/elegant/surfaces/elegant_card.h"

// The card that holds one section of a form: an ElegantCard at standard elevation, radius 6 and
// `padding` on every side around a column of form fields.
class FormCard final : public ElegantCard {
    Q_OBJECT
public:
    static constexpr double kPadding = 16;
    static constexpr double kRadius = 6;

    // Takes ownership of `child`.
    explicit FormCard(QWidget* child, double padding = kPadding, QWidget* parent = nullptr);
};
