#include "widgets/chat/question_card_message.h"

#include "models/question_card_payload_v1.h"
#include "models/question_response.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/question_card/question_card.h"
#include "utils/async_errors.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <exception>

QuestionCardMessage::QuestionCardMessage(Message message, ChatCardActions chat, QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_chat(std::move(chat))
{
    build();
    m_chat.watch(this, [this] { syncBusy(); });
}

void QuestionCardMessage::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    const nlohmann::ordered_json* payload =
        m_message.metadata() ? m_message.metadata()->find("payload") : nullptr;
    std::optional<QuestionCardPayloadV1> question;
    if (!payload || !payload->is_object()) {
        m_fallback = QStringLiteral("no payload");
    } else {
        try {
            question = QuestionCardPayloadV1::fromJson(*payload);
        } catch (const std::exception&) {
            // A field of the wrong type: the transcript shows the line, never fails.
            question.reset();
        }
        if (!question) {
            m_fallback = QStringLiteral("invalid payload");
        }
    }
    if (m_fallback) {
        auto* line = new ClampedTextLabel(
            QStringLiteral("(question card could not be rendered — %1)").arg(*m_fallback),
            TextStyles::bodySmall.withSpacing(0.0),
            [](const QWidget* w) { return AppTheme::txtTertiary(w); }, 1);
        line->setObjectName(QStringLiteral("QuestionCardFallback"));
        line->setItalic(true);
        column->addWidget(line);
        return;
    }

    m_card = new QuestionCard(QuestionCard::paramsFrom(*question),
                              [this](const QuestionResponse& r) { onSubmit(r); });
    m_card->setAccessibleName(question->question());
    column->addWidget(m_card);
    m_dim = new QGraphicsOpacityEffect(this);
    m_dim->setOpacity(1.0);
    setGraphicsEffect(m_dim);
    syncBusy();
}

bool QuestionCardMessage::isBusy() const
{
    return !m_submitting && m_chat.isBusy();
}

double QuestionCardMessage::itemOpacity() const
{
    return m_dim ? m_dim->opacity() : 1.0;
}

void QuestionCardMessage::syncBusy()
{
    if (!m_dim) {
        return;
    }
    const bool busy = isBusy();
    m_dim->setOpacity(busy ? kBusyOpacity : 1.0);
    // Opacity 1 draws straight through, without the effect's off-screen pass.
    m_dim->setEnabled(busy);
}

void QuestionCardMessage::onSubmit(const QuestionResponse& response)
{
    // Read when pressed: another turn may have started since the card was built.
    if (isBusy()) {
        return;
    }
    AsyncErrors::detach(handleSubmit(response));
}

QCoro::Task<void> QuestionCardMessage::handleSubmit(QuestionResponse response)
{
    if (m_submitting || !m_chat.hasChat()) {
        co_return;
    }
    QPointer<QuestionCardMessage> self(this);
    const ChatCardActions chat = m_chat;
    const QString interruptId = m_message.interruptId().value_or(m_message.id());
    m_submitting = true;
    m_card->setSubmitting(true);
    syncBusy();
    co_await chat.answerQuestion(interruptId, response.confirmed(), response.freeText(),
                                 response.selectedValues());
    // Leaving the chat removes the item while the answer is on its way.
    if (!self) {
        co_return;
    }
    m_submitting = false;
    m_card->setSubmitting(false);
    syncBusy();
}
