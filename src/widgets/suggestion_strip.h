#pragma once

#include "state/suggestion_chip.h"

#include <QList>
#include <QWidget>

#include <functional>

class ChatService;
class FadingChipRow;

// The follow-up chips under the transcript: with the divider flag a 1-pixel rule in the medium
// border colour and 12 of space, then a 44-high row of chips. No chips: nothing shown.
class SuggestionStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kDividerGap = 12;

    SuggestionStrip(QList<SuggestionChip> chips, std::function<void(const QString&)> onTap,
                    bool divider, QWidget* parent = nullptr);

    [[nodiscard]] const QList<SuggestionChip>& chips() const { return m_chips; }
    [[nodiscard]] FadingChipRow* row() const { return m_row; }
    [[nodiscard]] bool hasDivider() const { return m_divider != nullptr; }

    // The first three suggested prompts of the service's last message when it is the
    // assistant's; otherwise the first three of `fallback`.
    [[nodiscard]] static QList<SuggestionChip> resolveChips(const ChatService* service,
                                                            const QList<SuggestionChip>& fallback);

private:
    QList<SuggestionChip> m_chips;
    FadingChipRow* m_row = nullptr;
    QWidget* m_divider = nullptr;
};
