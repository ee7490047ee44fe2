#include "widgets/live_suggestion_strip.h"

#include "state/chat/live_chat.h"
#include "widgets/suggestion_strip.h"

#include <QBoxLayout>

LiveSuggestionStrip::LiveSuggestionStrip(LiveChat* chat, std::function<void(const QString&)> onTap,
                                         QWidget* parent)
    : QWidget(parent)
    , m_chat(chat)
{
    setObjectName(QStringLiteral("LiveSuggestionStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_strip = new SuggestionStrip({}, std::move(onTap), false);
    column->addWidget(m_strip);
    if (m_chat) {
        connect(m_chat, &LiveChat::changed, this, &LiveSuggestionStrip::rebuild);
    }
    rebuild();
}

QList<SuggestionChip> LiveSuggestionStrip::shownChips() const
{
    return m_strip->chips();
}

void LiveSuggestionStrip::rebuild()
{
    const bool busy =
        !m_chat || m_chat->isLoading() || m_chat->isSending() || m_chat->isStreaming();
    QList<SuggestionChip> chips =
        busy ? QList<SuggestionChip>{} : SuggestionStrip::resolveChips(m_chat);
    const bool empty = chips.isEmpty();
    m_strip->setChips(std::move(chips));
    SuggestionStrip::setShown(this, !empty);
    updateGeometry();
}
