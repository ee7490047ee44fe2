#include "theme/ui/elegant/elegant_list_row_tile.h"

#include "theme/ui/accessible_role.h"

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

// A disc in one colour: the row's own, else the record's role read at paint time.
class RowDot final : public QWidget {
public:
    RowDot(std::optional<QColor> color, ColorRole role, double size)
        : m_color(std::move(color))
        , m_role(role)
        , m_size(size)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int s = ZoomScope::pxi(this, m_size);
        return {s, s};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color.value_or(roleColor(AppTheme::tokens(this), m_role)));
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
    std::optional<QColor> m_color;
    ColorRole m_role;
    double m_size;
};
} // namespace

ElegantListRowTile::ElegantListRowTile(const ElegantListRow& row, QWidget* parent,
                                       const ListRowStyle& style)
    : InkTapSurface(parent)
{
    AccessibleRole::set(this, QAccessible::ListItem);
    setOnTap(row.onTap);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // The record is one of the named variants, which live for the whole run.
    const ListRowStyle* s = &style;
    layout->addWidget(new AssetIconView(row.iconAsset, s->iconSize,
                                        [s](const QWidget* w) {
                                            return AppTheme::withOpacity(
                                                roleColor(AppTheme::tokens(w), s->icon),
                                                s->iconOpacity);
                                        }),
                      0, Qt::AlignVCenter);
    layout->addWidget(new ScaledGap(0, s->iconGap));
    layout->addWidget(
        new ClampedTextLabel(
            row.label, TextStyles::listLabel,
            [s](const QWidget* w) { return roleColor(AppTheme::tokens(w), s->title); }, 2),
        1, Qt::AlignVCenter);
    if (row.showDot) {
        m_dot = new RowDot(row.dotColor, s->dot, s->dotSize);
        layout->addWidget(m_dot, 0, Qt::AlignVCenter);
        layout->addWidget(new ScaledGap(0, s->dotGap));
    }
    if (row.trailing) {
        layout->addWidget(row.trailing, 0, Qt::AlignVCenter);
        layout->addWidget(new ScaledGap(0, s->trailingGap));
    }
    layout->addWidget(new LineIconView(AppIcons::chevronRight, s->chevronSize,
                                       [s](const QWidget* w) {
                                           return AppTheme::withOpacity(
                                               roleColor(AppTheme::tokens(w), s->chevron),
                                               s->chevronOpacity);
                                       }),
                      0, Qt::AlignVCenter);
    setAccessibleName(row.label);
    setPadding(s->padding);
}
