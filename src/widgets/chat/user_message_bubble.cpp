#include "widgets/chat/user_message_bubble.h"

#include "theme/app_theme.h"
#include "widgets/chat/chat_text_label.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPadX = 16;
constexpr int kPadY = 12;
constexpr int kAttachmentGap = 8;
constexpr int kShadow = 2;

} // namespace

UserMessageBubble::UserMessageBubble(const QString& text, QWidget* attachments, QWidget* parent)
    : QWidget(parent)
    , m_attachments(attachments)
{
    setObjectName(QStringLiteral("userBubble"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadX, kPadY, kPadX, kPadY + kShadow);
    column->setSpacing(kAttachmentGap);
    if (m_attachments) {
        column->addWidget(m_attachments, 0, Qt::AlignRight);
    }
    m_text = new ChatTextLabel(text, AppTheme::txtPrimary);
    m_text->setObjectName(QStringLiteral("userBubbleText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(AppTheme::bodyMedium.font());
    // Shown with the bubble: showing it now, before the bubble has a width, would size the
    // label for its text at once, only for the bubble's layout to size it again.
    if (text.isEmpty()) {
        m_text->hide();
    }
    column->addWidget(m_text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString UserMessageBubble::text() const
{
    return m_text->text();
}

int UserMessageBubble::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QSize UserMessageBubble::sizeHint() const
{
    // The widest line unwrapped; the host narrows the bubble when there is less room.
    const QFontMetrics metrics(m_text->font());
    int width = 0;
    for (const QString& line : m_text->text().split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    width += 2 * kPadX + 2;
    if (m_attachments) {
        width = std::max(width, m_attachments->sizeHint().width() + 2 * kPadX);
    }
    width = std::min(width, 640);
    return {width, heightForWidth(width)};
}

QSize UserMessageBubble::minimumSizeHint() const
{
    return {2 * kPadX + 24, 2 * kPadY};
}

void UserMessageBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - kShadow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::tokens(this).userBubbleShade);
    painter.drawRoundedRect(box.translated(0, kShadow), kRadius, kRadius);
    painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
    painter.setBrush(AppTheme::chatBubbleUser(this));
    painter.drawRoundedRect(box, kRadius, kRadius);
}
