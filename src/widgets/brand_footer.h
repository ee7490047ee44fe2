#pragma once

#include "theme/ui/styled_text_label.h"

// The app's version line ("v1.4.0 (212)") in small, light, faded text. Before the version has
// been read it shows nothing and takes no space; it reads the version again each time it is
// shown.
class BrandFooter final : public StyledTextLabel {
    Q_OBJECT
public:
    static constexpr double kOpacity = 0.6;

    explicit BrandFooter(QWidget* parent = nullptr);

    // Reads the version text again.
    void refresh();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override;
};
