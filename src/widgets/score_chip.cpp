#include "widgets/score_chip.h"

#include "models/content_source_texts.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr double kPadH = 8;
constexpr double kPadV = 3;
} // namespace

ScoreChip::ScoreChip(double score, QColor text, QColor background, QColor border, QWidget* parent)
    : QWidget(parent)
    , m_text(ContentSourceTexts::scoreText(score))
    , m_textColor(std::move(text))
    , m_background(std::move(background))
    , m_border(std::move(border))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Relevance ") + m_text);
}

QFont ScoreChip::chipFont() const
{
    return ZoomScope::font(this, TextStyles::eyebrow.withSpacing(0.2).withHeight(1.2));
}

QSize ScoreChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    const double scale = ZoomScope::of(this);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text) + 2 * kPadH * scale)),
            static_cast<int>(
                std::ceil(TextStyles::eyebrow.withSpacing(0.2).withHeight(1.2).lineHeight(scale) +
                          2 * kPadV * scale))};
}

void ScoreChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_background);
    painter.drawRoundedRect(box, 8, 8);
    painter.setFont(chipFont());
    painter.setPen(m_textColor);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
