#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// A vector icon asset ("assets/icons/<name>.svg") as a square widget of `size` logical pixels
// (at the zoom around it), every painted pixel in the one colour `color` gives at paint time
// (the drawing's own colours replaced, its alpha kept). An asset that does not exist paints
// nothing. Takes no input.
class AssetIconView final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    AssetIconView(QString asset, double size, ColorSource color, QWidget* parent = nullptr);

    [[nodiscard]] const QString& asset() const { return m_asset; }
    [[nodiscard]] QColor tint() const;
    [[nodiscard]] bool hasDrawing() const;

    // Paints `asset` into `rect` in `color`; nothing when the asset does not exist.
    static void paintTinted(QPainter& painter, const QRectF& rect, const QString& asset,
                            const QColor& color);
    // The same for an SVG file given by its resource or file path.
    static void paintTintedFile(QPainter& painter, const QRectF& rect, const QString& path,
                                const QColor& color);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_asset;
    double m_size;
    ColorSource m_color;
};
