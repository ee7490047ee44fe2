#include "widgets/chat/strategy_draft_card_message.h"

#include "services/chat_service.h"
#include "theme/app_theme.h"
#include "widgets/chat/chat_text_label.h"
#include "theme/ui/clean_button.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

QString textAt(const nlohmann::ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                 : QString();
}

} // namespace

StrategyDraftCardMessage::StrategyDraftCardMessage(Message message, ChatService* chatService,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_service(chatService)
{
    setObjectName(QStringLiteral("strategyDraftCardMessage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    const nlohmann::ordered_json* payload =
        m_message.metadata() ? m_message.metadata()->find("payload") : nullptr;
    if (!payload || !payload->is_object()) {
        auto* fallback = new ChatTextLabel(
            QStringLiteral("(strategy draft could not be rendered \u2014 no payload)"),
            AppTheme::txtPrimary);
        QFont font = fallback->font();
        font.setItalic(true);
        fallback->setFont(font);
        column->addWidget(fallback);
        return;
    }
    m_hasDraft = true;
    QString title = textAt(*payload, "title");
    if (title.isEmpty()) {
        title = textAt(*payload, "name");
    }
    auto* heading = new ChatTextLabel(title.isEmpty() ? QStringLiteral("Strategy draft") : title,
                                      AppTheme::txtPrimary);
    heading->setFont(AppTheme::headlineSmall.font());
    heading->setWordWrap(true);
    column->addWidget(heading);
    const QString narrative = textAt(*payload, "narrative");
    if (!narrative.isEmpty()) {
        auto* body = new ChatTextLabel(narrative, AppTheme::txtPrimary);
        body->setWordWrap(true);
        column->addWidget(body);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_lock = new CleanButton(QStringLiteral("Lock it in"), CleanButtonVariant::primary);
    m_lock->setAccessibleName(QStringLiteral("Lock it in"));
    m_lock->setPadding(QMarginsF(16, 8, 16, 8));
    row->addWidget(m_lock);
    column->addLayout(row);
    if (m_service) {
        connect(m_service, &ChatService::changed, this, &StrategyDraftCardMessage::refresh);
    }
    refresh();
}

void StrategyDraftCardMessage::refresh()
{
    if (!m_lock) {
        return;
    }
    const bool open = m_service && !m_busy;
    m_lock->setOnPressed(open ? std::function<void()>([this] { finalize(); })
                              : std::function<void()>());
}

void StrategyDraftCardMessage::finalize()
{
    if (m_busy || !m_service) {
        return;
    }
    m_busy = true;
    refresh();
    AsyncErrors::detach([](QPointer<ChatService> service, QPointer<StrategyDraftCardMessage> card,
                           QString id) -> QCoro::Task<void> {
        if (service) {
            co_await service->finalizeStrategyDraft(id);
        }
        if (card) {
            card->m_busy = false;
            card->refresh();
        }
    }(m_service, this, m_message.interruptId().value_or(m_message.id())));
}

void StrategyDraftCardMessage::paintEvent(QPaintEvent*)
{
    if (!m_hasDraft) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
