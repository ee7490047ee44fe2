#pragma once

#include <QList>
#include <QString>

class Message;

// One follow-up chip: `label` is shown, `prompt` is handed to the host.
struct SuggestionChip {
    QString label;
    QString prompt;

    [[nodiscard]] bool operator==(const SuggestionChip&) const = default;

    static constexpr int kMaxChips = 3;

    // When the last message is the assistant's and carries suggested prompts, the first three
    // of them (label and prompt equal); otherwise none.
    [[nodiscard]] static QList<SuggestionChip> resolve(const QList<Message>& messages);
};
