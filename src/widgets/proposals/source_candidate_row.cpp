#include "widgets/proposals/source_candidate_row.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kDotRing = 16;
constexpr double kDotFill = 8;
constexpr double kSelectedFill = 0.08;
constexpr double kSelectedBorder = 0.45;
constexpr double kIdleBorder = 0.22;
constexpr double kRingIdleOpacity = 0.55;

// The radio mark of a row: a ring, 1.5 px, in the info blue when selected (then with a filled
// dot in the middle), else in the neutral border colour at 55 %.
class RadioDot final : public QWidget {
public:
    explicit RadioDot(bool selected, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_selected(selected)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const int side = ZoomScope::pxi(this, kDotRing);
        return {side, side};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = ZoomScope::px(this, kDotRing);
        const double stroke = ZoomScope::px(this, 1.5);
        const QRectF ring(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
        const QColor blue = AppTheme::tokens(this).toneInfo;
        const QColor colour =
            m_selected ? blue : AppTheme::withOpacity(AppTheme::bdrNeutral(this), kRingIdleOpacity);
        painter.setPen(QPen(colour, stroke));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
        if (m_selected) {
            const double dot = ZoomScope::px(this, kDotFill);
            painter.setPen(Qt::NoPen);
            painter.setBrush(blue);
            painter.drawEllipse(
                QRectF(ring.center() - QPointF(dot / 2, dot / 2), QSizeF(dot, dot)));
        }
    }

private:
    bool m_selected;
};

} // namespace

SourceCandidateRow::SourceCandidateRow(const QString& label, bool selected, bool bestMatch,
                                       std::function<void()> onSelect, QWidget* parent)
    : InkTapSurface(parent)
    , m_label(label)
    , m_selected(selected)
    , m_bestMatch(bestMatch)
{
    setObjectName(QStringLiteral("sourceCandidateRow"));
    setRadius(CornerRadii::all(kRadius));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(10);
    setPadding(QMarginsF(12, 10, 12, 10));
    row->addWidget(new RadioDot(selected), 0, Qt::AlignVCenter);
    const TextStyle style = TextStyles::rowTitle.withWeight(selected ? 600 : 400);
    auto* text = new StyledTextLabel(label, style, LabelStyles::primary);
    text->setObjectName(QStringLiteral("sourceCandidateLabel"));
    row->addWidget(text, 1, Qt::AlignVCenter);
    if (bestMatch) {
        auto* chip = new ElegantToneChip(QStringLiteral("Best match"), ElegantTone::info, false);
        chip->setObjectName(QStringLiteral("sourceCandidateBestMatch"));
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    setOnTap([action = std::move(onSelect)] {
        // Copy first: selecting rebuilds the card, which deletes this row.
        if (const auto run = action) {
            run();
        }
    });
    setAccessibleName(label);
    setAccessibleDescription(selected ? QStringLiteral("Selected")
                                      : QStringLiteral("Not selected"));
}

void SourceCandidateRow::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    const QColor blue = AppTheme::tokens(this).toneInfo;
    if (m_selected) {
        painter.fillPath(outline, AppTheme::withOpacity(blue, kSelectedFill));
        painter.strokePath(
            outline, QPen(AppTheme::withOpacity(blue, kSelectedBorder), ZoomScope::px(this, 1)));
        return;
    }
    painter.fillPath(outline, AppTheme::bgCard(this));
    painter.strokePath(outline, QPen(AppTheme::withOpacity(AppTheme::bdrNeutral(this), kIdleBorder),
                                     ZoomScope::px(this, 0.5)));
}
