#include "theme/ui/shell/desktop_context_status_chip.h"

#include "state/desktop_context_status_controller.h"
#include "state/navigation_sink.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/shell/desktop_context_status_dot.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

constexpr TextStyle kStatusChipLabel = TextStyles::caption.withWeight(600);

// A status dot centred on `centre`: filled, or a ring of `ring` when hollow.
void paintStatusChipDot(QPainter& painter, const QPointF& centre, double diameter, double ring,
                        const QColor& colour, bool hollow)
{
    const double inset = hollow ? ring / 2 : 0;
    const double r = diameter / 2 - inset;
    if (hollow) {
        painter.setPen(QPen(colour, ring));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
    }
    painter.drawEllipse(centre, r, r);
}

QCoro::Task<void> statusChipExclude(QPointer<DesktopContextStatusChip> chip,
                                    QCoro::Task<DesktopContextExclusionOutcome> running)
{
    const DesktopContextExclusionOutcome outcome = co_await std::move(running);
    if (!chip || !chip->isVisible()) {
        co_return;
    }
    using Result = DesktopContextExclusionOutcome::Result;
    if (outcome.result == Result::excluded) {
        const QString name =
            outcome.application.isEmpty() ? QStringLiteral("this app") : outcome.application;
        showSuccess(chip, QStringLiteral("Won't look at ") + name + QStringLiteral(" anymore"));
    } else if (outcome.result == Result::failed) {
        showError(chip, QStringLiteral("Couldn't update your off-limits list"));
    }
}

} // namespace

DesktopContextStatusChip::DesktopContextStatusChip(bool compact, QWidget* parent)
    : QWidget(parent)
    , m_compact(compact)
    , m_controller(new DesktopContextStatusController(this))
    , m_button(new PaintedPressable([this](QPainter& painter, const PaintedPressable*) {
        if (m_compact) {
            paintCompact(painter);
        } else {
            paintRail(painter);
        }
    }))
{
    setObjectName(QStringLiteral("DesktopContextStatusChip"));
    m_button->setObjectName(QStringLiteral("desktopContextStatusButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setSizeHintSource([this](const PaintedPressable*) { return buttonSize(); });
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!m_compact) {
        m_tooltip = new RightTooltip(m_button, QString());
    }
    connect(m_button, &PaintedPressable::tapped, this, &DesktopContextStatusChip::openMenu);
    // Listens for as long as it exists: it hides itself while unavailable and must come back.
    connect(m_controller, &DesktopContextStatusController::changed, this,
            &DesktopContextStatusChip::refresh);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, m_button,
            qOverload<>(&QWidget::update));
    refresh();
}

DesktopContextStatusChip::~DesktopContextStatusChip()
{
    m_menu.dismiss();
}

std::optional<DesktopContextChipLook> DesktopContextStatusChip::look() const
{
    return m_controller->chipLook();
}

QString DesktopContextStatusChip::label() const
{
    const std::optional<DesktopContextChipLook> now = look();
    if (!now) {
        return {};
    }
    return m_compact ? now->shortLabel : now->longLabel;
}

QColor DesktopContextStatusChip::dotColor() const
{
    const std::optional<DesktopContextChipLook> now = look();
    return DesktopContextStatusDot::toneColor(now ? now->tone : DesktopContextTone::tertiary, this);
}

QSize DesktopContextStatusChip::buttonSize() const
{
    if (!m_compact) {
        const int side = ZoomScope::pxi(this, kRailBox);
        return {side, side};
    }
    const QFontMetricsF metrics(ZoomScope::font(this, kStatusChipLabel));
    const double dot = ZoomScope::px(this, kCompactDot);
    return {
        int(std::ceil(dot + ZoomScope::px(this, kCompactGap) + metrics.horizontalAdvance(label()))),
        int(std::ceil(std::max(dot, metrics.height())))};
}

void DesktopContextStatusChip::refresh()
{
    const std::optional<DesktopContextChipLook> now = look();
    const QString text = label();
    m_button->setAccessibleName(text.isEmpty() ? QString()
                                               : QStringLiteral("Screen awareness: ") + text);
    if (m_tooltip) {
        m_tooltip->setMessage(text);
    }
    if (!now) {
        m_menu.dismiss();
    }
    setVisible(now.has_value());
    m_button->updateGeometry();
    updateGeometry();
    m_button->update();
}

void DesktopContextStatusChip::paintRail(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<DesktopContextChipLook> now = look();
    if (!now) {
        return;
    }
    const QRectF box(m_button->rect());
    const double radius = ZoomScope::px(m_button, kRailRadius);
    if (m_button->isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgCard(m_button));
        painter.drawRoundedRect(box, radius, radius);
    }
    paintStatusChipDot(painter, box.center(), ZoomScope::px(m_button, kRailDot),
                       ZoomScope::px(m_button, kRailRing), dotColor(), now->hollow);
    m_button->paintFocusRing(painter, box, radius);
}

void DesktopContextStatusChip::paintCompact(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<DesktopContextChipLook> now = look();
    if (!now) {
        return;
    }
    const QRectF box(m_button->rect());
    const double dot = ZoomScope::px(m_button, kCompactDot);
    paintStatusChipDot(painter, QPointF(dot / 2, box.center().y()), dot,
                       ZoomScope::px(m_button, kCompactRing), dotColor(), now->hollow);
    painter.setFont(ZoomScope::font(m_button, kStatusChipLabel));
    painter.setPen(AppTheme::txtSecondary(m_button));
    const double textX = dot + ZoomScope::px(m_button, kCompactGap);
    painter.drawText(QRectF(textX, 0, box.width() - textX, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, now->shortLabel);
    m_button->paintFocusRing(painter, box, box.height() / 2);
}

void DesktopContextStatusChip::openMenu()
{
    if (!look()) {
        return;
    }
    m_menu.dismiss();
    QList<ElegantPopupItem> items;
    for (const DesktopContextChipMenuRow& row : m_controller->menu()) {
        ElegantPopupItem item;
        item.value = int(row.action);
        item.label = row.label;
        item.enabled = row.enabled;
        item.destructive = row.warning;
        items.append(std::move(item));
    }
    ElegantPopupOptions options;
    options.menuWidth = kMenuWidth;
    // The pill sits at the window's right edge; the rail at its left.
    options.align = m_compact ? PopupAlign::end : PopupAlign::start;
    const QPointer<DesktopContextStatusChip> self(this);
    m_menu = showElegantPopup(
        m_button, std::move(items),
        [self](const QVariant& value) {
            if (self) {
                self->choose(value.toInt());
            }
        },
        options);
}

void DesktopContextStatusChip::choose(int action)
{
    switch (DesktopContextChipAction(action)) {
    case DesktopContextChipAction::pause30:
        m_controller->pauseShort();
        return;
    case DesktopContextChipAction::pauseIndefinite:
        m_controller->pauseIndefinitely();
        return;
    case DesktopContextChipAction::excludeCurrentApp:
        excludeCurrentApp();
        return;
    case DesktopContextChipAction::whatIveSeen:
        NavigationSink::instance().push(DesktopContextStatusController::kWhatIveSeenLocation);
        return;
    case DesktopContextChipAction::turnOff:
        turnOff();
        return;
    }
}

void DesktopContextStatusChip::excludeCurrentApp()
{
    auto running = m_controller->excludeCurrentApp();
    AsyncErrors::detach(
        statusChipExclude(QPointer<DesktopContextStatusChip>(this), std::move(running)));
}

void DesktopContextStatusChip::turnOff()
{
    AsyncErrors::detach(m_controller->turnOff());
}
