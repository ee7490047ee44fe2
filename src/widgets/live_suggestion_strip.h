#pragma once

#include "state/suggestion_chip.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ChatService;
class SuggestionStrip;

// The suggestion strip that follows a chat service: nothing while the service loads, sends or
// streams; otherwise a strip (without divider) of the chips SuggestionStrip::resolveChips
// gives. Rebuilt on every change of the service.
class LiveSuggestionStrip final : public QWidget {
    Q_OBJECT
public:
    LiveSuggestionStrip(ChatService* service, std::function<void(const QString&)> onTap,
                        QList<SuggestionChip> fallback = {}, bool divider = false,
                        QWidget* parent = nullptr);

    // Null while nothing is shown.
    [[nodiscard]] SuggestionStrip* strip() const { return m_strip; }
    [[nodiscard]] QList<SuggestionChip> shownChips() const;

private:
    void rebuild();

    QPointer<ChatService> m_service;
    std::function<void(const QString&)> m_onTap;
    QList<SuggestionChip> m_fallback;
    bool m_divider;
    SuggestionStrip* m_strip = nullptr;
};
