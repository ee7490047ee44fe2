#pragma once

#include "models/manuscript_change_v1.h"
#include "theme/app_icons.h"

#include <QWidget>

// The mark of one manuscript change: a small circle in the theme's subtle overlay at 6 % with
// the operation's line icon in the secondary text colour. Takes no input.
class ManuscriptOperationGlyph final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDiameter = 24;
    static constexpr double kIconSize = 13;
    static constexpr double kOverlayOpacity = 0.06;

    explicit ManuscriptOperationGlyph(ManuscriptChangeOperation operation,
                                      QWidget* parent = nullptr);

    // add 0xE13D, replace 0xE145, retitle 0xE1F9, remove 0xE18E, reorder 0xE37D.
    [[nodiscard]] static AppIcon iconFor(ManuscriptChangeOperation operation);
    [[nodiscard]] AppIcon icon() const { return m_icon; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
};
