#include "widgets/chat_warning_banner.h"

#include "config/brand_config.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/chat_box_decoration.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <cmath>

ChatWarningBanner::ChatWarningBanner(bool visible, QWidget* parent)
    : QWidget(parent)
    , m_shown(visible)
{
    setObjectName(QStringLiteral("ChatWarningBanner"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(14, 12, 14, 12), [](const QWidget* c) {
            // The faint shadow in the light theme only.
            return ChatBoxDecoration::make(c, AppTheme::hitlCardBg(c), AppTheme::hitlBorderColor(c),
                                           CornerRadii::all(kRadius),
                                           ChatBoxDecoration::Shadow::hitl);
        });
    m_box = box;
    box->box()->setSpacing(10);
    box->box()->addWidget(
        new LineIconView(AppIcons::triangleExclamationPoint, 16,
                         [](const QWidget* c) { return AppTheme::hitlHeaderColor(c); }),
        0, Qt::AlignTop);
    m_label = new StyledTextLabel(warningText(), TextStyles::quoteText,
                                  [](const QWidget* c) { return AppTheme::warmTextBodyClr(c); });
    box->box()->addWidget(m_label, 1);
    outer->addWidget(box);
    setAccessibleName(warningText());

    m_opacity = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_opacity);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toDouble()); });
    apply(visible ? 1.0 : 0.0);
}

QString ChatWarningBanner::warningText()
{
    return BrandConfig::appName() +
           QStringLiteral(" AI can make mistakes. Please review all actions carefully before "
                          "approving.");
}

QString ChatWarningBanner::text() const
{
    return m_label->text();
}

void ChatWarningBanner::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    m_animation->stop();
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    m_animation->start();
}

QSize ChatWarningBanner::sizeHint() const
{
    const int full = m_box->hasHeightForWidth() && width() > 0 ? m_box->heightForWidth(width())
                                                               : m_box->sizeHint().height();
    return {m_box->sizeHint().width(), int(std::lround(full * m_progress))};
}

QSize ChatWarningBanner::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ChatWarningBanner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The text wraps with the width, and so does the box's height.
    const int wanted = sizeHint().height();
    if (wanted != height()) {
        setFixedHeight(wanted);
    }
}

void ChatWarningBanner::apply(double progress)
{
    m_progress = progress;
    m_opacity->setOpacity(progress);
    m_box->setVisible(progress > 0);
    setFixedHeight(sizeHint().height());
    updateGeometry();
}
