#include "widgets/onboarding/pampering_hook_strip.h"

#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>

PamperingHookPill::PamperingHookPill(const PamperingHook& hook, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pampering-hook-pill"));
    setAccessibleName(hook.text);
    auto* column = new QVBoxLayout(this);
    const int padH = ZoomScope::pxi(this, 14);
    const int padV = ZoomScope::pxi(this, 10);
    column->setContentsMargins(padH, padV, padH, padV);
    column->setSpacing(ZoomScope::pxi(this, 2));
    auto* text = new StyledTextLabel(hook.text, AppTheme::bodyMedium.withWeight(500),
                                     [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    text->setWordWrap(true);
    column->addWidget(text);
    const QString source = hook.source.trimmed();
    if (!source.isEmpty()) {
        auto* via = new StyledTextLabel(QStringLiteral("via ") + source, AppTheme::labelSmall,
                                        [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        via->setObjectName(QStringLiteral("pampering-hook-source"));
        column->addWidget(via);
    }
}

void PamperingHookPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = AppTheme::tokens(this).accent;
    const double radius = ZoomScope::px(this, 12);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(AppTheme::withOpacity(accent, 0.08));
    painter.setPen(QPen(AppTheme::withOpacity(accent, 0.18), 1));
    painter.drawRoundedRect(box, radius, radius);
}

PamperingHookStrip::PamperingHookStrip(QList<PamperingHook> hooks, double minimum, QWidget* parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
    , m_minimum(minimum)
{
    setObjectName(QStringLiteral("pampering-hook-strip"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rebuild();
}

void PamperingHookStrip::setHooks(QList<PamperingHook> hooks)
{
    m_hooks = std::move(hooks);
    rebuild();
}

void PamperingHookStrip::rebuild()
{
    m_shown = PamperingHook::filterAndCap(m_hooks, m_minimum);
    delete m_body;
    m_body = nullptr;
    if (m_shown.isEmpty()) {
        setVisible(false);
        return;
    }
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, ZoomScope::pxi(this, 16));
    column->setSpacing(ZoomScope::pxi(this, 8));
    for (const PamperingHook& hook : m_shown) {
        column->addWidget(new PamperingHookPill(hook));
    }
    layout()->addWidget(m_body);
    setVisible(true);
    if (!m_animated) {
        m_animated = true;
        // Fades in and slides up into place from 7 % of its height below (the space above the
        // body closes); with less motion asked for, it is simply there.
        if (Motion::reduced()) {
            return;
        }
        auto* effect = new QGraphicsOpacityEffect(m_body);
        effect->setOpacity(0);
        m_body->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", m_body);
        const int lift = qRound(m_body->sizeHint().height() * kEntryLift);
        const QMargins rest = layout()->contentsMargins();
        const QPointer<QLayout> slot(layout());
        slot->setContentsMargins(rest.left(), rest.top() + lift, rest.right(), rest.bottom());
        QObject::connect(fade, &QVariantAnimation::valueChanged, m_body,
                         [slot, rest, lift](const QVariant& value) {
                             if (slot) {
                                 slot->setContentsMargins(rest.left(),
                                                          rest.top() +
                                                              qRound(lift * (1 - value.toDouble())),
                                                          rest.right(), rest.bottom());
                             }
                         });
        QObject::connect(fade, &QPropertyAnimation::finished, m_body, [body = m_body, slot, rest] {
            if (slot) {
                slot->setContentsMargins(rest);
            }
            body->setGraphicsEffect(nullptr);
        });
        QObject::connect(fade, &QAbstractAnimation::finished, fade, &QObject::deleteLater);
        Motion::run(fade, 0.0, 1.0, kEntryMs, QEasingCurve::OutCubic);
    }
}
