#include "state/suggestion_chip.h"

#include "models/message.h"

QList<SuggestionChip> SuggestionChip::resolve(const QList<Message>& messages)
{
    if (messages.isEmpty() || messages.last().role() != QLatin1String("assistant")) {
        return {};
    }
    QList<SuggestionChip> chips;
    for (const QString& prompt : messages.last().suggestedPrompts().mid(0, kMaxChips)) {
        chips.append({prompt, prompt});
    }
    return chips;
}
