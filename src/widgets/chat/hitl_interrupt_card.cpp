#include "widgets/chat/hitl_interrupt_card.h"

#include "services/chat_service.h"
#include "theme/app_theme.h"
#include "widgets/chat/chat_text_label.h"
#include "theme/ui/clean_button.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

HITLInterruptCard::HITLInterruptCard(Message message, ChatPayloadKind kind,
                                     ChatService* chatService, QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_kind(kind)
    , m_service(chatService)
{
    setObjectName(QStringLiteral("hitlInterruptCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* kindLabel = new ChatTextLabel(wireString(kind), AppTheme::txtPrimary);
    kindLabel->setFont(AppTheme::caption.font());
    column->addWidget(kindLabel);
    auto* text = new ChatTextLabel(m_message.content().trimmed(), AppTheme::txtPrimary);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setVisible(!m_message.content().trimmed().isEmpty());
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_decline = new CleanButton(QStringLiteral("Decline"), CleanButtonVariant::outline);
    m_decline->setAccessibleName(QStringLiteral("Decline"));
    m_approve = new CleanButton(QStringLiteral("Approve"), CleanButtonVariant::primary);
    m_approve->setAccessibleName(QStringLiteral("Approve"));
    for (CleanButton* button : {m_decline, m_approve}) {
        button->setPadding(QMarginsF(16, 8, 16, 8));
        row->addWidget(button);
    }
    column->addLayout(row);
    if (m_service) {
        connect(m_service, &ChatService::changed, this, &HITLInterruptCard::refresh);
    }
    refresh();
}

QString HITLInterruptCard::proposalId() const
{
    return m_message.interruptId().value_or(m_message.id());
}

void HITLInterruptCard::refresh()
{
    const bool queued = m_service && (m_service->isSending() || m_service->isStreaming());
    const bool open = m_service && !queued && !m_answered;
    m_approve->setOnPressed(
        open ? std::function<void()>([this] { answer(QStringLiteral("APPROVE")); })
             : std::function<void()>());
    m_decline->setOnPressed(
        open ? std::function<void()>([this] { answer(QStringLiteral("REJECT")); })
             : std::function<void()>());
}

void HITLInterruptCard::answer(const QString& action)
{
    if (m_answered || !m_service) {
        return;
    }
    m_answered = true;
    refresh();
    AsyncErrors::detach([](QPointer<ChatService> service, QPointer<HITLInterruptCard> card,
                           QString id, QString action) -> QCoro::Task<void> {
        const bool accepted = service ? co_await service->sendInterruptResponse(id, action) : false;
        if (!accepted && card) {
            card->m_answered = false;
            card->refresh();
        }
    }(m_service, this, proposalId(), action));
}

void HITLInterruptCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::hitlBorderColor(this), 1));
    painter.setBrush(AppTheme::hitlCardBg(this));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
