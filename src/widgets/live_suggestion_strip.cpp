#include "widgets/live_suggestion_strip.h"

#include "services/chat_service.h"
#include "widgets/suggestion_strip.h"

#include <QBoxLayout>

LiveSuggestionStrip::LiveSuggestionStrip(ChatService* service,
                                         std::function<void(const QString&)> onTap,
                                         QWidget* parent)
    : QWidget(parent)
    , m_service(service)
{
    setObjectName(QStringLiteral("LiveSuggestionStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_strip = new SuggestionStrip({}, std::move(onTap), false);
    column->addWidget(m_strip);
    if (m_service) {
        connect(m_service, &ChatService::changed, this, &LiveSuggestionStrip::rebuild);
    }
    rebuild();
}

QList<SuggestionChip> LiveSuggestionStrip::shownChips() const
{
    return m_strip->chips();
}

void LiveSuggestionStrip::rebuild()
{
    const bool busy = !m_service || m_service->isLoading() || m_service->isSending() ||
                      m_service->isStreaming();
    QList<SuggestionChip> chips =
        busy ? QList<SuggestionChip>{} : SuggestionStrip::resolveChips(m_service);
    const bool empty = chips.isEmpty();
    m_strip->setChips(std::move(chips));
    SuggestionStrip::setShown(this, !empty);
    updateGeometry();
}
