#include "widgets/chat/unified_markdown_widget.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

UnifiedMarkdownWidget::UnifiedMarkdownWidget(const QString& markdown, const QMarginsF& padding,
                                             MarkdownWidgetVariant variant, QWidget* parent)
    : QWidget(parent)
    , m_markdown(markdown)
    , m_padding(padding)
    , m_variant(variant)
    , m_document(std::make_unique<QTextDocument>())
{
    setObjectName(QStringLiteral("UnifiedMarkdownWidget"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_document->setDocumentMargin(0);
    if (!isBlank()) {
        m_document->setMarkdown(markdown);
    }
    setAccessibleName(plainText());
}

UnifiedMarkdownWidget::~UnifiedMarkdownWidget() = default;

QString UnifiedMarkdownWidget::plainText() const
{
    return isBlank() ? QString() : m_document->toPlainText();
}

QMargins UnifiedMarkdownWidget::scaledPadding() const
{
    const auto px = [this](double v) { return v > 0 ? ZoomScope::pxi(this, v) : 0; };
    return {px(m_padding.left()), px(m_padding.top()), px(m_padding.right()),
            px(m_padding.bottom())};
}

void UnifiedMarkdownWidget::prepare(int width) const
{
    const QMargins pad = scaledPadding();
    m_document->setDefaultFont(ZoomScope::font(this, AppTheme::bodyMedium));
    m_document->setTextWidth(std::max(1, width - pad.left() - pad.right()));
}

int UnifiedMarkdownWidget::heightForWidth(int width) const
{
    if (isBlank()) {
        return 0;
    }
    prepare(width);
    const QMargins pad = scaledPadding();
    return int(std::ceil(m_document->size().height())) + pad.top() + pad.bottom();
}

QSize UnifiedMarkdownWidget::sizeHint() const
{
    if (isBlank()) {
        return {0, 0};
    }
    const int w = std::max(width(), ZoomScope::pxi(this, 320));
    return {w, heightForWidth(w)};
}

QSize UnifiedMarkdownWidget::minimumSizeHint() const
{
    if (isBlank()) {
        return {0, 0};
    }
    return {0, heightForWidth(std::max(1, width()))};
}

void UnifiedMarkdownWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (isBlank()) {
        return;
    }
    prepare(width());
    QPainter painter(this);
    const QMargins pad = scaledPadding();
    painter.translate(pad.left(), pad.top());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
    context.palette.setColor(QPalette::Link, AppTheme::color(AppTheme::accent));
    m_document->documentLayout()->draw(&painter, context);
}

void UnifiedMarkdownWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
