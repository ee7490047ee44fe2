#pragma once

#include "theme/ui/design_button.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

// A 32 × 32 top-bar button showing a vector icon asset ("assets/icons/<name>.svg") in one tint:
// the card colour fills it while hovered, a faint wash darkens that while pressed, the focus
// ring shows for keyboard focus. The tooltip is the accessible name. Measures follow the zoom.
class TopBarAssetButton : public DesignButton {
    Q_OBJECT
public:
    static constexpr double kSize = 32;
    static constexpr double kRadius = 6;

    using ColorSource = std::function<QColor(const QWidget*)>;

    // Without `color` the icon takes the secondary text colour. `onPressed` may delete the button.
    TopBarAssetButton(QString asset, double iconSize, QString name, std::function<void()> onPressed,
                      QWidget* parent = nullptr);

    void setAsset(const QString& asset);
    [[nodiscard]] const QString& asset() const { return m_asset; }
    void setName(const QString& name);
    void setIconColor(ColorSource color);
    [[nodiscard]] QColor iconColor() const;
    [[nodiscard]] double iconSize() const { return m_iconSize; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;
    // Draws the icon into `box` (already sized and centred); the asset by default.
    virtual void paintIcon(QPainter& painter, const QRectF& box, const QColor& color) const;

private:
    QString m_asset;
    double m_iconSize;
    ColorSource m_color;
};
