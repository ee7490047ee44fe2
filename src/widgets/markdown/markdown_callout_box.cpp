#include "widgets/markdown/markdown_callout_box.h"

#include "theme/keld_palette.h"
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

QColor MarkdownCalloutBox::fill() const
{
    return QColor::fromRgba(m_role == Role::relevance
                                ? KeldPalette::alpha(KeldPalette::blue470, 0x0A)
                                : KeldPalette::alpha(KeldPalette::green600, 0x0A));
}

QColor MarkdownCalloutBox::border() const
{
    return QColor::fromRgba(m_role == Role::relevance
                                ? KeldPalette::alpha(KeldPalette::blue470, 0x1F)
                                : KeldPalette::alpha(KeldPalette::green600, 0x1F));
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
