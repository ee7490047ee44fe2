#include "widgets/chat/hitl/hitl_pill_button.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kLoaderSize = 16;

} // namespace

HitlPillButton::HitlPillButton(const QString& label, bool primary, QWidget* parent)
    : QAbstractButton(parent)
    , m_primary(primary)
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(TextStyles::pillLabel.font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_loader = new CircularLoader(kLoaderSize, 2, AppTheme::tokens(this).onMedia, 1200, this);
    m_loader->setColorSource([primary](const QWidget* w) {
        return primary ? AppTheme::tokens(w).onMedia : AppTheme::hitlHeaderColor(w);
    });
    m_loader->hide();
    setEnabled(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap && !m_loading) {
            // Copy first: the action may rebuild the card and destroy this pill.
            const std::function<void()> action = m_onTap;
            action();
        }
    });
}

void HitlPillButton::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setEnabled(static_cast<bool>(m_onTap));
}

void HitlPillButton::setLoading(bool loading)
{
    m_loading = loading;
    m_loader->setVisible(loading);
    setAccessibleDescription(loading ? tr("Working") : QString());
    update();
}

QSize HitlPillButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 40, kHeight};
}

QSize HitlPillButton::minimumSizeHint() const
{
    return {kHeight * 2, kHeight};
}

void HitlPillButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeLoader();
}

void HitlPillButton::placeLoader()
{
    const QSize box = m_loader->sizeHint().isValid() ? m_loader->sizeHint()
                                                     : QSize(int(kLoaderSize), int(kLoaderSize));
    m_loader->setGeometry(
        QRect(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box));
}

void HitlPillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled() && !m_loading) {
        painter.setOpacity(0.5);
    }
    const KeldTokens& tokens = AppTheme::tokens(this);
    const QColor accent = tokens.accent;
    QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const double radius = box.height() / 2;
    if (m_primary) {
        if (tokens.hitlPillShadow.alpha() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tokens.hitlPillShadow);
            painter.drawRoundedRect(box.translated(0, 1.2), radius, radius);
        }
        QColor fill = accent;
        if (isDown()) {
            fill = fill.darker(110);
        } else if (underMouse() && isEnabled()) {
            fill = fill.lighter(106);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, radius, radius);
    } else {
        const QColor border = tokens.hitlQuietBorder;
        if (underMouse() && isEnabled()) {
            QColor wash = accent;
            wash.setAlphaF(0.06);
            painter.setBrush(wash);
        } else {
            painter.setBrush(Qt::NoBrush);
        }
        painter.setPen(QPen(border, 1));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    if (hasFocus()) {
        QColor ring = accent;
        ring.setAlphaF(0.55);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius + 0.75,
                                radius + 0.75);
    }
    if (m_loading) {
        return;
    }
    painter.setFont(font());
    painter.setPen(m_primary ? tokens.onMedia : AppTheme::hitlHeaderColor(this));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
