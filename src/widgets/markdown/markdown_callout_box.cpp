#include "widgets/markdown/markdown_callout_box.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"
#include "widgets/markdown/markdown_text_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

MarkdownCalloutBox::MarkdownCalloutBox(Role role, QWidget* parent)
    : QWidget(parent)
    , m_role(role)
{
    setObjectName(role == Role::relevance ? QStringLiteral("relevanceBox")
                                          : QStringLiteral("whyThisMattersBox"));
    auto* layout = new QVBoxLayout(this);
    m_view = new MarkdownTextView(this);
    layout->addWidget(m_view);
    updateMetrics();
}

void MarkdownCalloutBox::updateMetrics()
{
    const int margin = ZoomScope::pxi(this, 8);
    const int pad = ZoomScope::pxi(this, 12);
    layout()->setContentsMargins(pad, margin + pad - 2, pad, margin + pad - 2);
}

QColor MarkdownCalloutBox::tone(int alpha) const
{
    const KeldTokens& tokens = AppTheme::tokens(this);
    QColor colour = m_role == Role::relevance ? tokens.relevanceTone : tokens.toneSuccess;
    colour.setAlpha(alpha);
    return colour;
}

QColor MarkdownCalloutBox::fill() const
{
    return tone(0x0A);
}

QColor MarkdownCalloutBox::border() const
{
    return tone(0x1F);
}

void MarkdownCalloutBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double margin = ZoomScope::px(this, 8);
    const double radius = ZoomScope::px(this, 10);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, margin + 0.5, -0.5, -margin - 0.5), radius,
                       radius);
    painter.fillPath(box, fill());
    painter.setPen(QPen(border(), 1));
    painter.drawPath(box);
}
