#pragma once

#include "theme/ui/styled_text_label.h"

#include <QString>

// A secondary value under a field: the trimmed text in 16 px secondary. With emptyShowsDash an
// empty text shows an em dash in tertiary; otherwise it is shown as it is (nothing).
class SupportingValue final : public StyledTextLabel {
    Q_OBJECT
public:
    explicit SupportingValue(const QString& text, bool emptyShowsDash = false,
                             QWidget* parent = nullptr);

    [[nodiscard]] bool showsDash() const { return m_dash; }

private:
    bool m_dash = false;
};
