#include "theme/ui/elegant/elegant_dialog_surface.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {
constexpr TextStyle kTitleStyle{18, 600, 0.2, 1.4};
constexpr TextStyle kBodyStyle{16, 400, 0.2, 1.55};
constexpr TextStyle kSecondaryLabelStyle{14, 600, 0.2, 1.4};
constexpr double kSecondaryRadius = 4;
constexpr double kPrimaryHeight = 44;
constexpr double kPrimaryRadius = 8;
} // namespace

ElegantDialogSurface::ElegantDialogSurface(QWidget* content, double maxWidth, QWidget* parent)
    : QWidget(parent)
    , m_maxWidth(maxWidth)
{
    setObjectName(QStringLiteral("ElegantDialogSurface"));
    // A click on the barrier or on the card's empty space lands here, not on the window behind,
    // and focusInEvent hands it back to the main action.
    setFocusPolicy(Qt::ClickFocus);
    m_card = new ElegantCard(content, this);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->setPadding(QMarginsF(kCardPadding, kCardPadding, kCardPadding, kCardPadding));
    m_card->setElevation(ElegantElevation::lifted);
    m_card->setRadius(kCardRadius);
    // No empty card shows while the content is still to be built.
    m_card->setVisible(content != nullptr);
    m_enterAnimation = new QVariantAnimation(this);
    m_enterAnimation->setDuration(kEnterMs);
    m_enterAnimation->setStartValue(0.0);
    m_enterAnimation->setEndValue(1.0);
    m_enterAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_enterAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_enter = v.toDouble();
        place();
        update();
    });
}

void ElegantDialogSurface::setContent(QWidget* content)
{
    m_card->setChild(content);
    m_card->setVisible(content != nullptr);
    place();
}

QWidget* ElegantDialogSurface::content() const
{
    return m_card->child();
}

void ElegantDialogSurface::setMainAction(std::function<void()> action, QWidget* focus)
{
    m_mainAction = std::move(action);
    m_focus = focus;
}

bool ElegantDialogSurface::isSettled() const
{
    return m_started && m_enterAnimation->state() != QAbstractAnimation::Running;
}

void ElegantDialogSurface::place()
{
    const int inset = ZoomScope::pxi(this, kInset);
    const int room = std::max(0, width() - 2 * inset);
    const int w = std::min(room, ZoomScope::pxi(this, m_maxWidth));
    int h = m_card->hasHeightForWidth() ? m_card->heightForWidth(w) : m_card->sizeHint().height();
    h = std::clamp(h, 0, std::max(0, height() - 2 * inset));
    // The card settles 8 px upwards while the barrier fades in.
    const int rise = qRound((1.0 - m_enter) * ZoomScope::px(this, 8));
    m_card->setGeometry((width() - w) / 2, (height() - h) / 2 + rise, w, h);
}

void ElegantDialogSurface::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    QColor barrier = QColor::fromRgba(kBarrier);
    barrier.setAlphaF(barrier.alphaF() * m_enter);
    painter.fillRect(rect(), barrier);
}

void ElegantDialogSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ElegantDialogSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started) {
        return;
    }
    m_started = true;
    place();
    m_enterAnimation->start();
}

void ElegantDialogSurface::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason && m_focus) {
        m_focus->setFocus(Qt::OtherFocusReason);
    }
}

void ElegantDialogSurface::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_card->geometry().contains(event->position().toPoint())) {
        if (auto* route = ElegantRoute::of(this)) {
            route->requestDismiss();
        }
    }
}

void ElegantDialogSurface::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_mainAction &&
        event->modifiers() == Qt::NoModifier) {
        event->accept();
        // A copy: the action may end the route and delete this surface.
        const auto action = m_mainAction;
        action();
        return;
    }
    QWidget::keyPressEvent(event);
}

StyledTextLabel* ElegantDialogSurface::makeTitle(const QString& text)
{
    auto* label = new StyledTextLabel(text, kTitleStyle, &AppTheme::txtPrimary);
    label->setObjectName(QStringLiteral("dialogTitle"));
    return label;
}

StyledTextLabel* ElegantDialogSurface::makeBody(const QString& text)
{
    auto* label = new StyledTextLabel(text, kBodyStyle, &AppTheme::txtSecondary);
    label->setObjectName(QStringLiteral("dialogBody"));
    return label;
}

StyledTextLabel* ElegantDialogSurface::makeMessage(const QString& text)
{
    auto* label = new StyledTextLabel(text, kBodyStyle, &AppTheme::txtPrimary);
    label->setObjectName(QStringLiteral("dialogMessage"));
    return label;
}

QWidget* ElegantDialogSurface::makeSecondaryButton(const QString& label,
                                                   std::function<void()> onPressed)
{
    auto* button = new TextActionButton(label, kSecondaryLabelStyle, &AppTheme::txtSecondary,
                                        std::move(onPressed));
    button->setRadius(CornerRadii::all(kSecondaryRadius));
    button->setText(label);
    button->setAccessibleName(label);
    return button;
}

PrimaryButton* ElegantDialogSurface::makePrimaryButton(const QString& label,
                                                       std::function<void()> onPressed)
{
    auto* button = new PrimaryButton(label, std::move(onPressed));
    button->setHeight(kPrimaryHeight);
    button->setRadius(CornerRadii::all(kPrimaryRadius));
    button->setAccessibleName(label);
    return button;
}

QWidget* ElegantDialogSurface::makeButtonRow(const QList<QWidget*>& buttons,
                                             const QList<double>& gaps)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("dialogButtons"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        layout->addWidget(buttons.at(i), 0, Qt::AlignVCenter);
        if (i < gaps.size() && i + 1 < buttons.size()) {
            layout->addSpacing(qRound(gaps.at(i)));
        }
    }
    return row;
}

QCoro::Task<std::optional<QVariant>> ElegantDialogSurface::run(QWidget* context,
                                                               ElegantDialogSurface* surface,
                                                               ElegantRoute::Options options)
{
    ElegantRoute* route = ElegantRoute::open(context, surface, options);
    if (!route) {
        co_return std::nullopt;
    }
    // After the push: the host notes the focus to give back before moving it into the entry.
    if (surface->m_focus) {
        surface->m_focus->setFocus(Qt::TabFocusReason);
    }
    std::optional<QVariant> value = co_await route->result();
    co_return value;
}

void ElegantDialogSurface::popWith(QWidget* from, const QVariant& value)
{
    if (auto* route = ElegantRoute::of(from)) {
        route->pop(value);
    }
}

QWidget* ElegantDialogSurface::makeColumn(const QList<QWidget*>& children,
                                          const QList<double>& gaps)
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("dialogColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < children.size(); ++i) {
        layout->addWidget(children.at(i));
        if (i < gaps.size() && i + 1 < children.size()) {
            layout->addSpacing(qRound(gaps.at(i)));
        }
    }
    return column;
}
