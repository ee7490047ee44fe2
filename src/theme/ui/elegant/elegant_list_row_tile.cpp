#include "theme/ui/elegant/elegant_list_row_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr double kPadding = 16;

// A disc of 8 in one colour.
class RowDot final : public QWidget {
public:
    explicit RowDot(QColor color)
        : m_color(std::move(color))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int s = ZoomScope::pxi(this, 8);
        return {s, s};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        const double s = std::min(width(), height());
        p.drawEllipse(QRectF((width() - s) / 2, (height() - s) / 2, s, s));
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            updateGeometry();
        }
        QWidget::changeEvent(event);
    }

private:
    QColor m_color;
};
} // namespace

ElegantListRowTile::ElegantListRowTile(const ElegantListRow& row, QWidget* parent)
    : InkTapSurface(parent)
{
    setOnTap(row.onTap);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(new AssetIconView(row.iconAsset, 20,
                                        [](const QWidget* w) {
                                            return AppTheme::withOpacity(AppTheme::txtSecondary(w),
                                                                         0.8);
                                        }),
                      0, Qt::AlignVCenter);
    layout->addWidget(new ScaledGap(0, 14));
    layout->addWidget(new ClampedTextLabel(
                          row.label, TextStyles::listLabel,
                          [](const QWidget* w) { return AppTheme::txtPrimary(w); }, 2),
                      1, Qt::AlignVCenter);
    if (row.showDot) {
        m_dot = new RowDot(row.dotColor.value_or(AppTheme::color(kDefaultDotColor)));
        layout->addWidget(m_dot, 0, Qt::AlignVCenter);
        layout->addWidget(new ScaledGap(0, 10));
    }
    if (row.trailing) {
        layout->addWidget(row.trailing, 0, Qt::AlignVCenter);
        layout->addWidget(new ScaledGap(0, 8));
    }
    layout->addWidget(new LineIconView(AppIcons::chevronRight, 18,
                                       [](const QWidget* w) {
                                           return AppTheme::withOpacity(AppTheme::txtSecondary(w),
                                                                        0.35);
                                       }),
                      0, Qt::AlignVCenter);
    setAccessibleName(row.label);
    setPadding(QMarginsF(kPadding, kPadding, kPadding, kPadding));
}
