#pragma once

#include "theme/text_styles.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/styled_text_label.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QPainterPath;

// The small pieces the channel activity and review screens share.
namespace SocialParts {

// A text in `style`; wraps unless `oneLine`.
[[nodiscard]] StyledTextLabel* text(const QString& value, const TextStyle& style,
                                    StyledTextLabel::ColorSource colour, bool oneLine = false);
[[nodiscard]] StyledTextLabel::ColorSource fixed(QColor colour);
// "assets/icons/<name>.svg".
[[nodiscard]] QString iconAsset(const QString& name);
// One placeholder of the loading skeletons: the kit's block holding one shape in the shimmer
// colour, `width` (0: across) by `height`, rounded by `radius`; a square rounded by half its side
// is a circle.
[[nodiscard]] SkeletonBlock* skeleton(double width, double height, double radius);

} // namespace SocialParts

// A rounded card filled with the card colour and a hairline border, tappable as a whole when it
// has a tap action (Enter or Space from the keyboard).
class SocialCardSurface : public InkTapSurface {
    Q_OBJECT
public:
    explicit SocialCardSurface(double radius, QWidget* parent = nullptr);
    // The border in this colour instead of the hairline.
    void setBorderColor(std::optional<QColor> colour);

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;

private:
    std::optional<QColor> m_border;
};

// A filled circle with one letter (or a picture drawn over it by the caller's child).
class SocialLetterAvatar final : public QWidget {
    Q_OBJECT
public:
    SocialLetterAvatar(QString letter, double diameter, QColor fill, QColor ink,
                       QWidget* parent = nullptr);
    [[nodiscard]] const QString& letter() const { return m_letter; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letter;
    double m_diameter;
    QColor m_fill;
    QColor m_ink;
};

// A rounded tile of the secondary background holding an asset tinted in the secondary text
// colour, centred (a radius of half the side makes it a circle).
class SocialAssetTile final : public QWidget {
    Q_OBJECT
public:
    SocialAssetTile(QString asset, double side, double iconSize, double radius,
                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_asset;
    double m_side;
    double m_iconSize;
    double m_radius;
};
