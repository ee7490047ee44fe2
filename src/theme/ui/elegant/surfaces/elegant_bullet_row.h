#pragma once

#include <QWidget>

class StyledTextLabel;

// A bulleted line: a round dot 5×5 in txtPrimary (7 from the top, 8 before the text), then the
// text in bodyMedium with line height 1.4 in the surrounding text colour, wrapping as needed.
class ElegantBulletRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDotSize = 5;
    static constexpr double kDotTop = 7;
    static constexpr double kDotGap = 8;

    explicit ElegantBulletRow(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] StyledTextLabel* textLabel() const { return m_text; }
    // The dot's rectangle in this widget's coordinates.
    [[nodiscard]] QRectF dotRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    StyledTextLabel* m_text = nullptr;
};
