#pragma once

#include "theme/text_style.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// Text that marks live work: a fainter band (the colour at 40 %) travels across it from left to
// right every 1.6 s, without end, while it is shown. Wraps onto at most `maxLines` lines, the
// last cut with an ellipsis. Without a colour it takes the muted warm text colour.
class ShimmerText final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCycleMs = 1600;

    ShimmerText(const QString& text, const TextStyle& style, std::optional<QColor> color = {},
                int maxLines = 1, bool shimmer = true, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    // Where the band's centre is, from -0.5 to 1.5 of the width.
    [[nodiscard]] double position() const { return m_position; }
    [[nodiscard]] bool isShimmering() const;
    [[nodiscard]] QColor baseColor() const;
    [[nodiscard]] QStringList shownLines(int width) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;

    QString m_text;
    TextStyle m_style;
    std::optional<QColor> m_color;
    int m_maxLines;
    bool m_shimmer;
    double m_position = -0.5;
    QVariantAnimation* m_controller = nullptr;
};
