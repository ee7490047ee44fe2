#pragma once

#include "state/suggestion_chip.h"

#include <QList>
#include <QWidget>

#include <functional>

class FadingChipRow;
class LiveChat;

// A row of follow-up chips: with the divider flag a 1-pixel rule in the medium border colour and
// 12 of space, then a 44-high row of chips. A tap hands the chip's prompt to `onTap`; the strip
// sends nothing itself. No chips: the strip is hidden and takes no space, divider included.
class SuggestionStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kDividerGap = 12;

    SuggestionStrip(QList<SuggestionChip> chips, std::function<void(const QString&)> onTap,
                    bool divider, QWidget* parent = nullptr);

    // Another set of chips for the same strip; the row keeps its scroll position.
    void setChips(QList<SuggestionChip> chips);
    [[nodiscard]] const QList<SuggestionChip>& chips() const;
    [[nodiscard]] FadingChipRow* row() const { return m_row; }
    [[nodiscard]] bool hasDivider() const { return m_divider != nullptr; }

    // The first three suggested prompts of the chat's last message when it is the assistant's;
    // otherwise none. A null chat has none.
    [[nodiscard]] static QList<SuggestionChip> resolveChips(const LiveChat* chat);

    // Hides `widget`, or lets it show again: a child at once, a widget without a parent once a
    // layout takes it (it never becomes a window of its own).
    static void setShown(QWidget* widget, bool shown);

protected:
    void changeEvent(QEvent* event) override;

private:
    FadingChipRow* m_row = nullptr;
    QWidget* m_divider = nullptr;
};
