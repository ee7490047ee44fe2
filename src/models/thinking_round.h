#pragma once

#include "models/thinking_step.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// One round of the agent's thinking within a reply: its reasoning text and the tool steps it
// ran. Rounds are listed by ascending index. Read only.
class ThinkingRound final {
public:
    struct Fields {
        // The round's position in the reply.
        qint64 index = 0;
        // As it came (untrimmed); absent when blank.
        std::optional<QString> reasoning = {};
        QList<ThinkingStep> steps = {};
    };

    explicit ThinkingRound(Fields fields)
        : m_f(std::move(fields))
    {
    }

    [[nodiscard]] qint64 index() const { return m_f.index; }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }
    [[nodiscard]] const QList<ThinkingStep>& steps() const { return m_f.steps; }

private:
    Fields m_f;
};
