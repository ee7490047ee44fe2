#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/motion.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/indeterminate_spinner.h"

#include <QHBoxLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr double kChromeRadius = 6;
constexpr double kChromeHoverOpacity = 0.06;
constexpr int kChromeFadeMs = 80;

} // namespace

PanelChromeButton::PanelChromeButton(AppIcon icon, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_action(std::move(action))
    , m_hoverAnimation(new QVariantAnimation(this))
{
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverProgress = v.toDouble();
        update();
    });
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(m_action ? Qt::TabFocus : Qt::NoFocus);
    setCursor(m_action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void PanelChromeButton::press()
{
    if (m_action) {
        // Copy first: the action may delete this button.
        const auto action = m_action;
        action();
    }
}

QColor PanelChromeButton::contentColor() const
{
    if (!m_action) {
        return AppTheme::txtTertiary(this);
    }
    return m_color.value_or(AppTheme::txtSecondary(this));
}

void PanelChromeButton::paintBackground(QPainter& painter)
{
    if (m_hoverProgress <= 0) {
        return;
    }
    QColor fill = AppTheme::subtleOverlay(this, kChromeHoverOpacity);
    fill.setAlphaF(float(fill.alphaF() * m_hoverProgress));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kChromeRadius, kChromeRadius);
    painter.fillPath(path, fill);
}

void PanelChromeButton::enterEvent(QEnterEvent*)
{
    if (!m_action || m_hovered) {
        return;
    }
    m_hovered = true;
    Motion::run(m_hoverAnimation, m_hoverProgress, 1.0, kChromeFadeMs, QEasingCurve::Linear);
    Q_EMIT hoveredChanged(true);
}

void PanelChromeButton::leaveEvent(QEvent*)
{
    if (!m_hovered) {
        return;
    }
    m_hovered = false;
    Motion::run(m_hoverAnimation, m_hoverProgress, 0.0, kChromeFadeMs, QEasingCurve::Linear);
    Q_EMIT hoveredChanged(false);
}

void PanelChromeButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        press();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PanelChromeButton::keyPressEvent(QKeyEvent* event)
{
    if (m_action && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                     event->key() == Qt::Key_Space)) {
        press();
        return;
    }
    QWidget::keyPressEvent(event);
}

PanelIconButton::PanelIconButton(const QString& tooltip, AppIcon icon, std::function<void()> action,
                                 std::optional<QColor> color, double iconSize, QWidget* parent)
    : PanelChromeButton(icon, std::move(action), parent)
    , m_iconSize(iconSize)
{
    m_color = std::move(color);
    setObjectName(QStringLiteral("PanelIconButton"));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFixedSize(kSize, kSize);
    DelayedTooltip::install(this);
}

QSize PanelIconButton::sizeHint() const
{
    return {m_narrow ? kNarrowWidth : kSize, kSize};
}

void PanelIconButton::setNarrow(bool narrow)
{
    if (narrow != m_narrow) {
        m_narrow = narrow;
        setFixedSize(sizeHint());
    }
}

void PanelIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    const QPixmap pix = AppIcons::pixmap(m_icon, m_iconSize, contentColor(), devicePixelRatioF());
    const QSizeF logical = QSizeF(pix.size()) / pix.devicePixelRatio();
    p.drawPixmap(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2), pix);
}

PanelTextActionButton::PanelTextActionButton(AppIcon icon, const QString& label,
                                             std::function<void()> action, QWidget* parent)
    : PanelChromeButton(icon, std::move(action), parent)
    , m_label(label)
{
    setObjectName(QStringLiteral("PanelTextActionButton"));
    setAccessibleName(label);
    setFixedSize(sizeHint());
}

QSize PanelTextActionButton::sizeHint() const
{
    return {m_compact ? 32 : labelledWidth(), 32};
}

int PanelTextActionButton::labelledWidth() const
{
    const QFontMetricsF metrics(TextStyles::labelSmall.font());
    return int(std::ceil(8 + 16 + 6 + metrics.horizontalAdvance(m_label) + 8));
}

void PanelTextActionButton::setCompact(bool compact)
{
    if (compact == m_compact) {
        return;
    }
    m_compact = compact;
    setToolTip(compact ? m_label : QString());
    setFixedSize(sizeHint());
    update();
}

void PanelTextActionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    const QColor color = contentColor();
    const QPixmap pix = AppIcons::pixmap(m_icon, 16, color, devicePixelRatioF());
    if (m_compact) {
        p.drawPixmap(QPointF((width() - 16) / 2.0, (height() - 16) / 2.0), pix);
        return;
    }
    p.drawPixmap(QPointF(8, (height() - 16) / 2.0), pix);
    p.setFont(TextStyles::labelSmall.font());
    p.setPen(color);
    p.drawText(QRectF(8 + 16 + 6, 0, width() - 30, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_label);
}

PanelChromeDivider::PanelChromeDivider(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelChromeDivider"));
    setFixedSize(17, 20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize PanelChromeDivider::sizeHint() const
{
    return {17, 20};
}

void PanelChromeDivider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(8, 0, 0.5, 20), AppTheme::bdrNeutral(this));
}

PanelBusyIndicator::PanelBusyIndicator(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelBusyIndicator"));
    setAccessibleName(tr("Working"));
    setFixedSize(PanelIconButton::kSize, PanelIconButton::kSize);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new IndeterminateSpinner(17, 1.5, this);
    spinner->setColorSource([](const QWidget* w) { return AppTheme::txtSecondary(w); });
    layout->addWidget(spinner, 0, Qt::AlignCenter);
}

QSize PanelBusyIndicator::sizeHint() const
{
    return {PanelIconButton::kSize, PanelIconButton::kSize};
}

PanelActionRow::PanelActionRow(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int PanelActionRow::rowWidth(bool compact) const
{
    int width = 0;
    int shown = 0;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            continue;
        }
        auto* text = qobject_cast<PanelTextActionButton*>(child);
        width += text ? (compact ? 32 : text->labelledWidth()) : child->sizeHint().width();
        ++shown;
    }
    const int spacing = layout() ? std::max(0, layout()->spacing()) : 0;
    const QMargins margins = contentsMargins();
    return width + spacing * std::max(0, shown - 1) + margins.left() + margins.right();
}

QSize PanelActionRow::sizeHint() const
{
    return {rowWidth(false), 32};
}

QSize PanelActionRow::minimumSizeHint() const
{
    return {rowWidth(true), 32};
}

void PanelActionRow::fitActions()
{
    const bool compact = width() < rowWidth(false);
    for (auto* button :
         findChildren<PanelTextActionButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        button->setCompact(compact);
    }
    updateGeometry();
}

void PanelActionRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitActions();
}
