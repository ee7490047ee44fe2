#pragma once

#include "theme/box_decoration.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <limits>
#include <optional>

class QVBoxLayout;
class ShadowUnderlay;

// The older hairline surface of detail pages and their skeletons: the cleanCardDecorationThemed
// box (bgCard-like fill, 0.5-wide hairline border, radius 16, the soft light shadow in light and
// none in dark), built from optional background and border colours; an absent border colour
// keeps the hairline. Optional width and height (kFill stretches); without either it sizes to
// its child plus the padding (none by default). Takes no input.
class CleanContainer final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFill = std::numeric_limits<double>::infinity();
    static constexpr double kDefaultRadius = 16;

    explicit CleanContainer(QWidget* child = nullptr, QWidget* parent = nullptr);
    ~CleanContainer() override;

    // Replaces (and deletes) the previous child; takes ownership.
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] QVBoxLayout* bodyLayout() const { return m_body; }

    void setFixedLogicalWidth(std::optional<double> width);
    void setFixedLogicalHeight(std::optional<double> height);
    void setPadding(const QMarginsF& padding);
    void setBackgroundColor(std::optional<QColor> color);
    void setBorderColor(std::optional<QColor> color);
    void setBorderRadius(double radius);
    // Whether the frame is drawn once into a kept picture and copied after that (the default,
    // for the containers a list repeats), or drawn as it is on each paint: a container that is
    // alone on its page and seldom repainted keeps no picture of its own size in memory.
    void setFramePictureKept(bool kept);

    [[nodiscard]] BoxDecoration decoration() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    [[nodiscard]] BoxDecoration scaledDecoration() const;

    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_child;
    std::optional<double> m_width;
    std::optional<double> m_height;
    QMarginsF m_padding;
    std::optional<QColor> m_background;
    std::optional<QColor> m_border;
    double m_radius = kDefaultRadius;
    bool m_framePictureKept = true;
    QPointer<ShadowUnderlay> m_shadow;
};
