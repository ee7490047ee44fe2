#include "widgets/reply_context_block.h"

#include "models/content_source_texts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/styled_text_label.h"

#include <QPainter>
#include <QVBoxLayout>

ReplyContextBlock::ReplyContextBlock(const JsonObject& context, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    const ContentSourceTexts::ReplyContext reply = ContentSourceTexts::replyContext(context);
    if (!reply.text) {
        column->setContentsMargins(0, 0, 0, 0);
        setFixedHeight(0);
        return;
    }
    m_hasContent = true;
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    if (reply.handle) {
        m_replyingTo = QStringLiteral("Replying to ") + *reply.handle;
        column->addWidget(
            new StyledTextLabel(m_replyingTo, AppTheme::caption.withSize(11),
                                [](const QWidget* w) { return AppTheme::warmTextMutedClr(w); }));
    }
    column->addWidget(new ClampedTextLabel(
        *reply.text, TextStyles::quoteText,
        [](const QWidget* w) { return AppTheme::warmTextMutedClr(w); }, 3));
    setAccessibleName(m_replyingTo.isEmpty() ? *reply.text
                                             : m_replyingTo + QStringLiteral(": ") + *reply.text);
}

void ReplyContextBlock::paintEvent(QPaintEvent*)
{
    if (!m_hasContent) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::warmBorderSubtleClr(this), 1));
    painter.setBrush(AppTheme::warmSurfaceMutedClr(this));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
