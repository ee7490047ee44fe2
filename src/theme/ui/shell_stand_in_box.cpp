#include "theme/ui/shell_stand_in_box.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"

#include <QPainter>

ShellStandInBox::ShellStandInBox(const QString& name, Surface surface, Qt::Edges borders,
                                 QWidget* parent)
    : QWidget(parent)
    , m_surface(surface)
    , m_borders(borders)
{
    setObjectName(name);
    setAccessibleName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void ShellStandInBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor fill;
    switch (m_surface) {
    case Surface::background:
        fill = AppTheme::bg(this);
        break;
    case Surface::sidebar:
        fill = AppTheme::sidebarBackground(this);
        break;
    case Surface::card:
        fill = AppTheme::bgCard(this);
        break;
    }
    p.fillRect(rect(), fill);
    const QColor line = AppTheme::sidebarBorderColor(this);
    if (m_borders.testFlag(Qt::RightEdge)) {
        p.fillRect(QRect(width() - 1, 0, 1, height()), line);
    }
    if (m_borders.testFlag(Qt::LeftEdge)) {
        p.fillRect(QRect(0, 0, 1, height()), line);
    }
    if (m_borders.testFlag(Qt::BottomEdge)) {
        p.fillRect(QRect(0, height() - 1, width(), 1), line);
    }
    if (m_borders.testFlag(Qt::TopEdge)) {
        p.fillRect(QRect(0, 0, width(), 1), line);
    }
}
