#pragma once

#include "state/suggestion_chip.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class LiveChat;
class SuggestionStrip;

// The suggestion strip that follows a chat: nothing while the chat loads, sends or streams;
// otherwise a strip (without divider) of the chips SuggestionStrip::resolveChips gives. Updated
// in place on every change of the chat; hidden while it has no chips.
class LiveSuggestionStrip final : public QWidget {
    Q_OBJECT
public:
    LiveSuggestionStrip(LiveChat* chat, std::function<void(const QString&)> onTap,
                        QWidget* parent = nullptr);

    [[nodiscard]] SuggestionStrip* strip() const { return m_strip; }
    [[nodiscard]] QList<SuggestionChip> shownChips() const;

private:
    void rebuild();

    QPointer<LiveChat> m_chat;
    SuggestionStrip* m_strip = nullptr;
};
