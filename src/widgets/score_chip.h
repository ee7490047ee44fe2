#pragma once

#include <QColor>
#include <QWidget>

// The relevance score of a content card, "7.5 / 10", in 11-pixel bold type on a pill (corner
// radius 8) with a hairline border, in the colours the card picks by score.
class ScoreChip final : public QWidget {
    Q_OBJECT
public:
    ScoreChip(double score, QColor text, QColor background, QColor border,
              QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont chipFont() const;

    QString m_text;
    QColor m_textColor;
    QColor m_background;
    QColor m_border;
};
