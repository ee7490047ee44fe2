#include "widgets/timeline_row_shell.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace {

AppIcon iconFor(const QString& name)
{
    if (name == QLatin1String("thinking")) {
        return AppIcons::lightbulb;
    }
    if (name == QLatin1String("search")) {
        return AppIcons::search;
    }
    if (name == QLatin1String("globe") || name == QLatin1String("web")) {
        return AppIcons::globe;
    }
    if (name == QLatin1String("file") || name == QLatin1String("document")) {
        return AppIcons::fileText;
    }
    return AppIcons::settings;
}

} // namespace

TimelineRowShell::TimelineRowShell(const QString& iconName, bool hasNext, bool animate,
                                   QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_hasNext(hasNext)
    , m_content(content)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(static_cast<int>(kRail) + 8);
    m_body = new QWidget;
    auto* bodyLayout = new QHBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, m_hasNext ? 10 : 0);
    if (content) {
        bodyLayout->addWidget(content);
    }
    row->addWidget(m_body, 1);
    if (animate) {
        m_progress = 0;
        m_fade = new QGraphicsOpacityEffect(m_body);
        m_body->setGraphicsEffect(m_fade);
        m_controller = new QVariantAnimation(this);
        m_controller->setDuration(kEntranceMs);
        m_controller->setStartValue(0.0);
        m_controller->setEndValue(1.0);
        m_controller->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_controller, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { applyProgress(value.toDouble()); });
        connect(m_controller, &QVariantAnimation::finished, this, [this] {
            // The effect is only for the entrance: drop it so the row paints as usual.
            m_body->setGraphicsEffect(nullptr);
            m_fade = nullptr;
        });
        applyProgress(0);
    }
}

void TimelineRowShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_controller && m_controller->state() != QAbstractAnimation::Running && m_progress < 1) {
        m_controller->start();
    }
}

void TimelineRowShell::applyProgress(double progress)
{
    m_progress = progress;
    if (m_fade) {
        m_fade->setOpacity(progress);
    }
    // Rises from 0.3 of its height below its place.
    const int offset = qRound((1 - progress) * 0.3 * m_body->height());
    m_body->setContentsMargins(0, offset, 0, 0);
    update();
}

void TimelineRowShell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double icon = 14;
    const QRectF iconBox((kRail - icon) / 2, 2, icon, icon);
    if (m_hasNext) {
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        const double x = kRail / 2;
        painter.drawLine(QPointF(x, iconBox.bottom() + 4), QPointF(x, height()));
    }
    AppIcons::paint(painter, iconBox, iconFor(m_iconName), AppTheme::txtTertiary(this));
}
