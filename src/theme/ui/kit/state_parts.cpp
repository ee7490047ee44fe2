#include "theme/ui/kit/state_parts.h"

#include "theme/app_theme.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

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
    const QColor fill = roleColor(AppTheme::tokens(this), m_style->fill);
    const QColor faint = AppTheme::withOpacity(fill, m_style->secondaryOpacity);
    const double scale = m_style->followsZoom ? ZoomScope::px(this, 1.0) : 1.0;
    for (const SkeletonShape& shape : m_shapes) {
        painter.setBrush(shape.secondary ? faint : fill);
        const QRectF rect(shape.rect.topLeft() * scale, shape.rect.size() * scale);
        if (shape.kind == SkeletonShape::Kind::circle) {
            painter.drawEllipse(rect);
        } else {
            painter.drawRoundedRect(rect, shape.radius * scale, shape.radius * scale);
        }
    }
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
