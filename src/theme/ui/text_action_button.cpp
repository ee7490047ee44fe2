#include "theme/ui/text_action_button.h"

#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr double kFocusRingWidth = 2;

} // namespace

TextActionButton::TextActionButton(QWidget* child, std::function<void()> onPressed,
                                   QWidget* parent)
    : QAbstractButton(parent)
    , m_child(child)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setSpacing(0);
    if (child) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_layout->addWidget(child, 0, Qt::AlignCenter);
    }
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QAbstractButton::setEnabled(false);
    setCursor(Qt::ArrowCursor);
    setOnPressed(std::move(onPressed));
    applyMetrics();
}

TextActionButton::TextActionButton(const QString& text, const TextStyle& style, ColorSource color,
                                   std::function<void()> onPressed, QWidget* parent)
    : TextActionButton(new StyledTextLabel(text, style,
                                           color ? std::move(color)
                                                 : StyledTextLabel::ColorSource(
                                                       [](const QWidget* w) {
                                                           return AppTheme::txtPrimary(w);
                                                       })),
                       std::move(onPressed), parent)
{
    setText(text);
    if (auto* label = qobject_cast<StyledTextLabel*>(m_child.data())) {
        label->setWordWrap(false);
    }
}

void TextActionButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    setEnabled(bool(m_onPressed));
    disconnect(this, &QAbstractButton::clicked, this, nullptr);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Copy first: the callback may delete the button.
        const auto onPressed = m_onPressed;
        if (onPressed) {
            onPressed();
        }
    });
    update();
}

void TextActionButton::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    applyMetrics();
}

void TextActionButton::setPressedColor(std::optional<QColor> color)
{
    m_pressedColor = color;
    update();
}

void TextActionButton::setHoverColor(std::optional<QColor> color)
{
    m_hoverColor = color;
    update();
}

void TextActionButton::setRadius(const CornerRadii& radius)
{
    m_radius = radius;
    update();
}

void TextActionButton::applyMetrics()
{
    m_layout->setContentsMargins(
        ZoomScope::pxi(this, m_padding.left()), ZoomScope::pxi(this, m_padding.top()),
        ZoomScope::pxi(this, m_padding.right()), ZoomScope::pxi(this, m_padding.bottom()));
    updateGeometry();
    update();
}

QColor TextActionButton::currentFill() const
{
    if (!isEnabled()) {
        return Qt::transparent;
    }
    if (isDown()) {
        return m_pressedColor.value_or(QColor::fromRgba(kDefaultPressedColor));
    }
    if (m_hovered) {
        return m_hoverColor.value_or(QColor::fromRgba(kDefaultHoverColor));
    }
    return Qt::transparent;
}

QSize TextActionButton::sizeHint() const
{
    return m_layout->sizeHint();
}

QSize TextActionButton::minimumSizeHint() const
{
    return m_layout->minimumSize();
}

void TextActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CornerRadii r{ZoomScope::px(this, m_radius.topLeft), ZoomScope::px(this, m_radius.topRight),
                        ZoomScope::px(this, m_radius.bottomRight),
                        ZoomScope::px(this, m_radius.bottomLeft)};
    const QColor fill = currentFill();
    if (fill.alpha() > 0) {
        painter.fillPath(roundedRectPath(rect(), r), fill);
    }
    if (m_keyboardFocus && hasFocus()) {
        const double w = ZoomScope::px(this, kFocusRingWidth);
        const CornerRadii inner{std::max(0.0, r.topLeft - w / 2), std::max(0.0, r.topRight - w / 2),
                                std::max(0.0, r.bottomRight - w / 2),
                                std::max(0.0, r.bottomLeft - w / 2)};
        painter.setPen(QPen(AppTheme::color(AppTheme::accent), w));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            roundedRectPath(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), inner));
    }
}

void TextActionButton::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
        break;
    case QEvent::FontChange:
    case QEvent::ParentChange:
        applyMetrics();
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(event);
}

void TextActionButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled()) {
        m_hovered = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void TextActionButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TextActionButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TextActionButton::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void TextActionButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}
