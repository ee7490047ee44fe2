#pragma once

#include "models/chat_resume_event.h"

#include <QStringList>

#include <optional>

// The answer to a question card: the chosen values, the written text and the answer to a
// confirmation, each as the card collected it.
class AnswerQuestionEventV1 final : public ChatResumeEvent {
public:
    struct Answer {
        QStringList selectedValues = {};
        // Written whenever present, the empty text included.
        std::optional<QString> freeText = {};
        std::optional<bool> confirmed = {};
    };

    // AnswerQuestionEventV1(id, {.freeText = QString()}) answers with the empty text.
    AnswerQuestionEventV1(QString proposalId, Answer answer)
        : ChatResumeEvent(ChatResumeEventKind::answerQuestionV1, std::move(proposalId))
        , m_answer(std::move(answer))
    {
    }
    // No selection, no text, no confirmation: the response is {}.
    explicit AnswerQuestionEventV1(QString proposalId)
        : AnswerQuestionEventV1(std::move(proposalId), Answer())
    {
    }

    [[nodiscard]] const QStringList& selectedValues() const { return m_answer.selectedValues; }
    [[nodiscard]] const std::optional<QString>& freeText() const { return m_answer.freeText; }
    [[nodiscard]] std::optional<bool> confirmed() const { return m_answer.confirmed; }

    // "kind", "proposalId", "response": {"selectedValues" when not empty, "freeText" when
    // present, "confirmed" when present}; with none of them "response" is {}.
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

private:
    Answer m_answer;
};
