#pragma once

#include "theme/ui/styled_text_label.h"

// The small heading above a group: the text alone in the sectionLabel style (12, weight 600,
// letter spacing 0.6, line height 1.3) in txtPrimary.
class ElegantSectionLabel final : public StyledTextLabel {
    Q_OBJECT
public:
    explicit ElegantSectionLabel(const QString& text, QWidget* parent = nullptr);
};
