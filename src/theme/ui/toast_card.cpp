#include "theme/ui/toast_card.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/toast_action_button.h"
#include "theme/ui/toast_close_button.h"
#include "theme/ui/toast_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// The close button is the 36 px ink square; its 24 px core (4 px padding around the 16 px
// cross) sits 8 px from the text and 12 px from the edge.
constexpr double kCloseCore = 24;
constexpr double kCloseCoreLeft = 8;
constexpr double kCloseCoreRight = 12;
constexpr double kCloseSide = 2 * 18;
constexpr double kCloseOverhang = (kCloseSide - kCloseCore) / 2;
} // namespace

ToastCard::ToastCard(const QString& title, const QString& message, ToastVariant variant,
                     const QStringList& actionLabels, QWidget* parent)
    : QWidget(parent)
    , m_variant(variant)
{
    setObjectName(QStringLiteral("toastCard"));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(message.isEmpty() ? title : title + QStringLiteral(". ") + message);
    setAccessibleDescription(toastVariantName(variant));

    const ToastStyle& record = style();
    m_title = new ToastTextLabel(title, TextStyles::labelStrong, record.text, kTitleLines, this);
    m_title->setObjectName(QStringLiteral("toastTitle"));
    if (!message.isEmpty()) {
        m_message = new ToastTextLabel(message, TextStyles::labelSmall, record.message,
                                       kMessageLines, this);
        m_message->setObjectName(QStringLiteral("toastMessage"));
    }
    for (qsizetype i = 0; i < actionLabels.size(); ++i) {
        auto* button = new ToastActionButton(actionLabels.at(i), record.tone, this);
        button->setObjectName(QStringLiteral("toastAction"));
        connect(button, &QAbstractButton::clicked, this,
                [this, index = int(i)] { Q_EMIT actionTriggered(index); });
        m_actions.append(button);
    }
    m_close = new ToastCloseButton(record.closeGlyph, this);
    connect(m_close, &QAbstractButton::clicked, this, &ToastCard::closeRequested);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QColor ToastCard::accentOf(ToastVariant variant)
{
    // The tones are the same in both themes, so any instance of the record answers.
    return roleColor(KeldTokens::light(), ToastStyles::of(variant).tone);
}

AppIcon ToastCard::iconOf(ToastVariant variant)
{
    switch (variant) {
    case ToastVariant::success:
        return AppIcons::check;
    case ToastVariant::error:
        return AppIcons::close;
    case ToastVariant::info:
        return AppIcons::info;
    case ToastVariant::warning:
        return AppIcons::triangleExclamationPoint;
    }
    return AppIcons::info;
}

ToastCard::Metrics ToastCard::metrics() const
{
    const ToastStyle& s = style();
    const auto px = [this](double v) { return ZoomScope::px(this, v); };
    return {px(s.barWidth),
            px(2 * s.badgePadding + s.badgeSize),
            px(s.badgeSize),
            px(s.badgeIconSize),
            px(s.textPaddingV),
            px(kMessageGap),
            px(kActionsGap),
            px(kActionSpacing),
            px(kCloseSide),
            px(kCloseCoreLeft - kCloseOverhang),
            px(kCloseCoreRight - kCloseOverhang)};
}

int ToastCard::textWidthFor(int width) const
{
    const Metrics m = metrics();
    const double chrome = m.bar + m.badgeOuter + m.closeLeft + m.closeSide + m.closeRight;
    return std::max(1, int(std::floor(width - chrome)));
}

int ToastCard::layoutActions(int textWidth, QPoint origin, bool place) const
{
    if (m_actions.isEmpty()) {
        return 0;
    }
    const Metrics m = metrics();
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (ToastActionButton* button : m_actions) {
        const QSize hint = button->sizeHint();
        if (x > 0 && x + hint.width() > textWidth) {
            x = 0;
            y += rowHeight + int(std::lround(m.actionSpacing / 2));
            rowHeight = 0;
        }
        if (place) {
            button->setGeometry(QRect(origin + QPoint(x, y), hint));
        }
        x += hint.width() + int(std::lround(m.actionSpacing));
        rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight;
}

int ToastCard::textColumnHeight(int textWidth) const
{
    const Metrics m = metrics();
    double height = m_title->heightForWidth(textWidth);
    if (m_message) {
        height += m.messageGap + m_message->heightForWidth(textWidth);
    }
    if (!m_actions.isEmpty()) {
        height += m.actionsGap + layoutActions(textWidth, {}, false);
    }
    return int(std::ceil(height));
}

int ToastCard::heightForWidth(int width) const
{
    const Metrics m = metrics();
    const double text = textColumnHeight(textWidthFor(width)) + 2 * m.padV;
    return int(std::ceil(std::max({m.badgeOuter, m.closeSide, text})));
}

QSize ToastCard::sizeHint() const
{
    const int width = ZoomScope::pxi(this, 380);
    return {width, heightForWidth(width)};
}

QSize ToastCard::minimumSizeHint() const
{
    const int width = ZoomScope::pxi(this, 280);
    return {width, heightForWidth(width)};
}

QRectF ToastCard::badgeRect() const
{
    const Metrics m = metrics();
    const double x = m.bar + (m.badgeOuter - m.badge) / 2;
    return {x, (height() - m.badge) / 2.0, m.badge, m.badge};
}

void ToastCard::relayout()
{
    const Metrics m = metrics();
    const int textWidth = textWidthFor(width());
    const int left = int(std::lround(m.bar + m.badgeOuter));
    int y = int(std::lround((height() - textColumnHeight(textWidth)) / 2.0));
    const int titleHeight = m_title->heightForWidth(textWidth);
    m_title->setGeometry(left, y, textWidth, titleHeight);
    y += titleHeight;
    if (m_message) {
        y += int(std::lround(m.messageGap));
        const int messageHeight = m_message->heightForWidth(textWidth);
        m_message->setGeometry(left, y, textWidth, messageHeight);
        y += messageHeight;
    }
    if (!m_actions.isEmpty()) {
        y += int(std::lround(m.actionsGap));
        layoutActions(textWidth, QPoint(left, y), true);
    }
    const int side = int(std::lround(m.closeSide));
    const int closeX = int(std::lround(width() - m.closeRight - m.closeSide));
    m_close->setGeometry(closeX, (height() - side) / 2, side, side);
}

void ToastCard::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ToastStyle& style = this->style();
    const KeldTokens& tokens = AppTheme::tokens(this);
    const QRectF area(rect());
    const double radius = ZoomScope::px(this, style.radius);
    BoxDecoration surface{roleColor(tokens, style.fill),
                          roleColor(tokens, style.border),
                          style.borderWidth,
                          CornerRadii::all(radius),
                          {}};
    BoxDecoration border = surface;
    surface.borderWidth = 0;
    border.fill = Qt::transparent;
    surface.paint(painter, area);

    const QColor accent = roleColor(tokens, style.tone);
    const Metrics m = metrics();
    {
        // The bar follows the card's rounded left corners.
        QPainterPath clip;
        clip.addRoundedRect(area, radius, radius);
        painter.save();
        painter.setClipPath(clip);
        painter.fillRect(QRectF(0, 0, m.bar, area.height()), accent);
        painter.restore();
    }
    border.paint(painter, area);

    const QRectF badge = badgeRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(accent, style.badgeOpacity));
    painter.drawEllipse(badge);
    const QRectF icon(badge.center().x() - m.icon / 2, badge.center().y() - m.icon / 2, m.icon,
                      m.icon);
    AppIcons::paint(painter, icon, iconOf(m_variant), accent);
}

void ToastCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ToastCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        relayout();
        update();
    }
}
