#include "widgets/live_suggestion_strip.h"

#include "services/chat_service.h"
#include "widgets/suggestion_strip.h"

#include <QBoxLayout>

LiveSuggestionStrip::LiveSuggestionStrip(ChatService* service,
                                         std::function<void(const QString&)> onTap,
                                         QList<SuggestionChip> fallback, bool divider,
                                         QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_onTap(std::move(onTap))
    , m_fallback(std::move(fallback))
    , m_divider(divider)
{
    setObjectName(QStringLiteral("LiveSuggestionStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_service) {
        connect(m_service, &ChatService::changed, this, &LiveSuggestionStrip::rebuild);
    }
    rebuild();
}

QList<SuggestionChip> LiveSuggestionStrip::shownChips() const
{
    return m_strip ? m_strip->chips() : QList<SuggestionChip>{};
}

void LiveSuggestionStrip::rebuild()
{
    if (m_strip) {
        m_strip->hide();
        m_strip->deleteLater();
        m_strip = nullptr;
    }
    const bool busy = !m_service || m_service->isLoading() || m_service->isSending() ||
                      m_service->isStreaming();
    const QList<SuggestionChip> chips =
        busy ? QList<SuggestionChip>{} : SuggestionStrip::resolveChips(m_service, m_fallback);
    setVisible(!chips.isEmpty());
    if (!chips.isEmpty()) {
        m_strip = new SuggestionStrip(chips, m_onTap, m_divider);
        layout()->addWidget(m_strip);
        if (isVisible()) {
            m_strip->show();
        }
    }
    updateGeometry();
}
