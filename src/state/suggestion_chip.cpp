#include "state/suggestion_chip.h"

#include "models/message.h"

QList<SuggestionChip> SuggestionChip::resolve(const QList<Message>& messages,
                                              const QList<SuggestionChip>& fallback)
{
    if (!messages.isEmpty() && messages.last().role() == QLatin1String("assistant")) {
        const QStringList prompts = messages.last().suggestedPrompts();
        if (!prompts.isEmpty()) {
            QList<SuggestionChip> chips;
            for (const QString& prompt : prompts.mid(0, kMaxChips)) {
                chips.append({prompt, prompt});
            }
            return chips;
        }
    }
    return fallback.mid(0, kMaxChips);
}
