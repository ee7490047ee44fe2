#include "theme/ui/kit/state_parts.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QColor skeletonFill(const QWidget* context, const SkeletonStyle& style, bool secondary)
{
    const QColor fill = roleColor(AppTheme::tokens(context), style.fill);
    if (secondary) {
        return AppTheme::withOpacity(fill, style.secondaryOpacity);
    }
    return style.opacity < 1 ? AppTheme::withOpacity(fill, style.opacity) : fill;
}

// The brush of a shape over `rect`: its fill, or with a fade role the soft gradient from the
// fill on the left to the fade colour on the right.
QBrush skeletonBrush(const QWidget* context, const SkeletonStyle& style, bool secondary,
                     const QRectF& rect)
{
    const QColor fill = skeletonFill(context, style, secondary);
    if (style.fadeTo == nullptr) {
        return fill;
    }
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, fill);
    gradient.setColorAt(1, AppTheme::withOpacity(roleColor(AppTheme::tokens(context), style.fadeTo),
                                                 style.fadeToOpacity));
    return gradient;
}

} // namespace

SkeletonLine::SkeletonLine(double width, double height, const SkeletonStyle& style, bool secondary,
                           QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_height(height)
    , m_style(&style)
    , m_secondary(secondary)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Loading"));
    setSizePolicy(width > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double SkeletonLine::scaled(double logical) const
{
    return m_style->followsZoom ? ZoomScope::px(this, logical) : logical;
}

QSize SkeletonLine::sizeHint() const
{
    const auto length = [this](double logical) {
        return m_style->followsZoom ? ZoomScope::pxi(this, logical) : qRound(logical);
    };
    return {m_width > 0 ? length(m_width) : 0, length(m_height)};
}

QSize SkeletonLine::minimumSizeHint() const
{
    return {m_width > 0 ? sizeHint().width() : 0, sizeHint().height()};
}

void SkeletonLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(skeletonBrush(this, *m_style, m_secondary, QRectF(rect())));
    const double r = scaled(m_style->radius);
    painter.drawRoundedRect(QRectF(rect()), r, r);
}

void SkeletonLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

SkeletonBlock::SkeletonBlock(QList<SkeletonShape> shapes, const SkeletonStyle& style,
                             double minimumHeight, QWidget* parent)
    : QWidget(parent)
    , m_shapes(std::move(shapes))
    , m_style(&style)
    , m_minimumHeight(minimumHeight)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    applyMetrics();
}

void SkeletonBlock::applyMetrics()
{
    const double scale = m_style->followsZoom ? ZoomScope::px(this, 1.0) : 1.0;
    setMinimumHeight(qRound(m_minimumHeight * scale));
}

void SkeletonBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (m_style->followsZoom &&
        (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange)) {
        applyMetrics();
    }
}

void SkeletonBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double scale = m_style->followsZoom ? ZoomScope::px(this, 1.0) : 1.0;
    for (const SkeletonShape& shape : m_shapes) {
        const QRectF rect = shape.placed(width(), scale);
        if (shape.tint != nullptr) {
            painter.setBrush(AppTheme::withOpacity(roleColor(AppTheme::tokens(this), shape.tint),
                                                   shape.tintOpacity));
        } else {
            painter.setBrush(skeletonBrush(this, *m_style, shape.secondary, rect));
        }
        if (shape.kind == SkeletonShape::Kind::circle) {
            painter.drawEllipse(rect);
        } else {
            painter.drawRoundedRect(rect, shape.radius * scale, shape.radius * scale);
        }
    }
}

QWidget* skeletonCards(const SkeletonCardList& list, const SkeletonStyle& style)
{
    auto* body = new QWidget;
    body->setObjectName(list.name);
    auto* column = new QVBoxLayout(body);
    const QMarginsF& m = list.margins;
    column->setContentsMargins(qRound(m.left()), qRound(m.top()), qRound(m.right()),
                               qRound(m.bottom()));
    column->setSpacing(qRound(list.spacing));
    for (int i = 0; i < list.count; ++i) {
        column->addWidget(new ElegantCard(new SkeletonBlock(list.shapes, style, list.height)));
    }
    column->addStretch(1);
    return body;
}

StateCard::StateCard(const StateCardContent& content, const StateCardStyle& style, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StateCard"));
    auto* layout = new QVBoxLayout(this);
    const QMarginsF& m = style.margins;
    layout->setContentsMargins(qRound(m.left()), qRound(m.top()), qRound(m.right()),
                               qRound(m.bottom()));
    layout->setSpacing(qRound(style.spacing));
    if (style.topStretch > 0) {
        layout->addStretch(style.topStretch);
    }
    if (content.icon.codePoint != 0) {
        const ColorRole role = style.icon;
        const double opacity = style.iconOpacity;
        layout->addWidget(new LineIconView(content.icon, style.iconSize,
                                           [role, opacity](const QWidget* w) {
                                               return AppTheme::withOpacity(
                                                   roleColor(AppTheme::tokens(w), role), opacity);
                                           }),
                          0, Qt::AlignHCenter);
    }
    const auto addText = [layout](const QString& text, const TextStyle& textStyle, ColorRole role,
                                  const char* name) {
        auto* label = new StyledTextLabel(text, textStyle, [role](const QWidget* w) {
            return roleColor(AppTheme::tokens(w), role);
        });
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    };
    if (!content.title.isEmpty()) {
        addText(content.title, style.titleStyle, style.title, "stateCardTitle");
    }
    if (!content.message.isEmpty()) {
        addText(content.message, style.messageStyle, style.message, "stateCardMessage");
    }
    if (!content.actionLabel.isEmpty() && content.action) {
        auto* button = new PrimaryButton(content.actionLabel, content.action);
        button->setAccessibleName(content.actionLabel);
        button->setObjectName(QStringLiteral("stateCardAction"));
        layout->addWidget(button, 0, Qt::AlignHCenter);
        m_action = button;
    }
    if (style.bottomStretch > 0) {
        layout->addStretch(style.bottomStretch);
    }
}
