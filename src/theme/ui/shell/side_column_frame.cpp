#include "theme/ui/shell/side_column_frame.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/hover_follows_scroll.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

SideColumnFrame::SideColumnFrame(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
{
    setFixedWidth(int(kWidth));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThemedScrollBar::install(m_scroll);
    // A wheel turn over the menu moves the hover to the row now under the pointer.
    followHoverOnScroll(m_scroll);
    auto* outer = new QVBoxLayout(this);
    // The right pixel is the border.
    outer->setContentsMargins(0, 0, 1, 0);
    outer->addWidget(m_scroll);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QWidget* SideColumnFrame::content() const
{
    return m_scroll->widget();
}

QSize SideColumnFrame::sizeHint() const
{
    return {int(kWidth), 600};
}

void SideColumnFrame::setContent(QWidget* content)
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(content);
    // setWidget() turns the fills on; the frame paints the background itself.
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void SideColumnFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::sidebarBackground(this));
    p.fillRect(QRect(width() - 1, 0, 1, height()), AppTheme::sidebarBorderColor(this));
}
