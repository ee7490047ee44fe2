#include "widgets/timeline_row_shell.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// The kind icons of the timeline by icon key; any other key shows the settings glyph.
AppIcon iconFor(const QString& name)
{
    static const QHash<QString, AppIcon> kIcons{
        {QStringLiteral("thinking"), AppIcons::lightbulb},
        {QStringLiteral("team"), AppIcons::users},
        {QStringLiteral("task"), AppIcons::squareCheckBig},
        {QStringLiteral("search"), AppIcons::search},
        {QStringLiteral("post"), AppIcons::send},
        {QStringLiteral("contact"), AppIcons::mail},
        {QStringLiteral("social"), AppIcons::messagesSquare},
        {QStringLiteral("calendar"), AppIcons::calendar},
        {QStringLiteral("news"), AppIcons::newspaper},
        {QStringLiteral("profile"), AppIcons::user},
        {QStringLiteral("analytics"), AppIcons::barChart3},
        {QStringLiteral("settings"), AppIcons::settings},
    };
    return kIcons.value(name, AppIcons::settings);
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
    // The icon (13) centred in a 16 × 16 box on the rail; a short connector under it leads
    // towards the next row's icon.
    const double box = 16;
    const double icon = 13;
    const QRectF iconBox((kRail - box) / 2, 1, box, box);
    if (m_hasNext) {
        painter.setPen(QPen(AppTheme::withOpacity(AppTheme::warmBorderSubtleClr(this), 0.5), 1));
        const double x = kRail / 2;
        painter.drawLine(QPointF(x, iconBox.bottom() + 1), QPointF(x, iconBox.bottom() + 9));
    }
    const QPointF centre = iconBox.center();
    AppIcons::paint(painter, QRectF(centre.x() - icon / 2, centre.y() - icon / 2, icon, icon),
                    iconFor(m_iconName),
                    AppTheme::withOpacity(AppTheme::warmTextMutedClr(this), 0.45));
}
