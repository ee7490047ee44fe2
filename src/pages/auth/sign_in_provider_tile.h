#pragma once

#include "theme/ui/design_button.h"

#include <QString>

#include <functional>

class ShadowUnderlay;

// One square tile of the provider row under the sign-in card: 56 by 56, rounded, the mark in
// the middle tinted with the primary text colour (the Apple mark in the tertiary colour). An
// enabled tile casts the theme's shadow; a disabled one has none and is drawn faded. Enabled
// exactly while an onPressed callback is set; Tab, Enter and Space work as for every button.
class SignInProviderTile final : public DesignButton {
    Q_OBJECT
public:
    enum class Mark { x, apple, microsoft };

    static constexpr double kSize = 56;
    static constexpr double kRadius = 14;
    static constexpr double kXMarkHeight = 22;
    static constexpr double kMicrosoftMarkHeight = 20;
    static constexpr double kAppleMarkHeight = 22;

    SignInProviderTile(Mark mark, const QString& accessibleName, QWidget* parent = nullptr);

    // An empty callback disables the tile.
    void setOnPressed(std::function<void()> onPressed);
    [[nodiscard]] Mark mark() const { return m_mark; }
    [[nodiscard]] bool castsShadow() const { return isEnabled(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void applyMetrics() override;

private:
    void paintMark(QPainter& painter, const QRectF& box) const;

    Mark m_mark;
    ShadowUnderlay* m_shadow = nullptr;
};
