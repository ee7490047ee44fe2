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

TextActionButton::TextActionButton(QWidget* child, std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
    , m_child(child)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setSpacing(0);
    if (child) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_layout->addWidget(child, 0, Qt::AlignCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setEnabled(false);
    setOnPressed(std::move(onPressed));
    applyMetrics();
}

TextActionButton::TextActionButton(const QString& text, const TextStyle& style, ColorSource color,
                                   std::function<void()> onPressed, QWidget* parent)
    : TextActionButton(new StyledTextLabel(text, style,
                                           color
                                               ? std::move(color)
                                               : StyledTextLabel::ColorSource([](const QWidget* w) {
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
    setPressedCallback(std::move(onPressed));
    setEnabled(hasPressedCallback());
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
    if (isHovered()) {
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
    const CornerRadii r{
        ZoomScope::px(this, m_radius.topLeft), ZoomScope::px(this, m_radius.topRight),
        ZoomScope::px(this, m_radius.bottomRight), ZoomScope::px(this, m_radius.bottomLeft)};
    const QColor fill = currentFill();
    if (fill.alpha() > 0) {
        painter.fillPath(roundedRectPath(rect(), r), fill);
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, QRectF(rect()), r, false);
    }
}
