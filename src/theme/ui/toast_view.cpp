#include "theme/ui/toast_view.h"

#include "theme/app_theme.h"
#include "theme/ui/toast_card.h"
#include "theme/ui/toast_item.h"
#include "theme/zoom_scope.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <algorithm>
#include <chrono>
#include <cmath>

ToastView::ToastView(std::shared_ptr<const ToastItem> item, bool wide,
                     std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_onRemove(std::move(onRemove))
    , m_wide(wide)
{
    setObjectName(QStringLiteral("toastView"));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(m_item->title);

    if (m_item->builder) {
        const QPointer<ToastView> self(this);
        m_body = m_item->builder([self] {
            if (self) {
                self->dismiss();
            }
        });
    }
    if (m_body) {
        m_body->setParent(this);
    } else {
        QStringList labels;
        for (const auto& action : m_item->actions) {
            labels.append(action.label);
        }
        m_card = new ToastCard(m_item->title, m_item->message, m_item->variant, labels, this);
        m_body = m_card;
        connect(m_card, &ToastCard::closeRequested, this, &ToastView::dismiss);
        connect(m_card, &ToastCard::actionTriggered, this, &ToastView::runAction);
    }
    m_body->show();

    m_fade = new QGraphicsOpacityEffect(this);
    m_fade->setOpacity(0);
    setGraphicsEffect(m_fade);

    m_ctrl = new QVariantAnimation(this);
    m_ctrl->setDuration(kAnimationMs);
    m_ctrl->setStartValue(0.0);
    m_ctrl->setEndValue(1.0);
    m_ctrl->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_ctrl, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
    connect(m_ctrl, &QAbstractAnimation::finished, this, [this] {
        if (!m_leaving) {
            setProgress(1.0);
            return;
        }
        setProgress(0.0);
        if (!m_removed) {
            m_removed = true;
            // Copy first: the owner may drop this view (and the callback) from inside it.
            const auto remove = m_onRemove;
            if (remove) {
                remove();
            }
        }
    });
    m_ctrl->start();

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToastView::dismiss);
    m_timer.start(std::max(std::chrono::milliseconds(0), m_item->duration));
}

ToastView::~ToastView()
{
    // The animation dies after this object: it must not report an end to a half-gone view.
    m_removed = true;
    m_timer.stop();
    disconnect(m_ctrl, nullptr, this, nullptr);
    m_ctrl->stop();
}

int ToastView::widthFor(int available, int minWidth, int maxWidth) const
{
    const int wanted = m_card ? maxWidth : m_body->sizeHint().width();
    return std::min(available, std::clamp(wanted, minWidth, maxWidth));
}

int ToastView::heightForWidth(int width) const
{
    if (m_body->hasHeightForWidth()) {
        return m_body->heightForWidth(width);
    }
    return m_body->sizeHint().height();
}

QPoint ToastView::slideOffset(const QSize& size) const
{
    const double away = (1.0 - m_progress) * kSlideFraction;
    if (m_wide) {
        return {int(std::lround(away * size.width())), 0};
    }
    return {0, int(std::lround(away * size.height()))};
}

QList<BoxShadow> ToastView::shadows() const
{
    return m_card ? AppTheme::shadowThemedMd(this) : QList<BoxShadow>{};
}

void ToastView::dismiss()
{
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    m_timer.stop();
    m_fade->setEnabled(true);
    // Running forwards still (entry not done): turns round from where it is.
    m_ctrl->setDirection(QAbstractAnimation::Backward);
    if (m_ctrl->state() != QAbstractAnimation::Running) {
        m_ctrl->start();
    }
}

void ToastView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_body->setGeometry(rect());
}

void ToastView::runAction(int index)
{
    if (m_leaving || index < 0 || index >= m_item->actions.size()) {
        return;
    }
    // Copy first: the callback may show or close toasts, or close the window.
    const auto pressed = m_item->actions.at(index).onPressed;
    const QPointer<ToastView> self(this);
    if (pressed) {
        pressed();
    }
    if (self) {
        dismiss();
    }
}

void ToastView::setProgress(double value)
{
    m_progress = std::clamp(value, 0.0, 1.0);
    m_fade->setOpacity(m_progress);
    // Fully in: draw directly, so the text stays as crisp as the rest of the window.
    m_fade->setEnabled(m_progress < 1.0);
    Q_EMIT progressChanged();
}
