#include "pages/conversations/conversation_pages.h"

#include "models/conversation_handoff.h"
#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> conversationIdOf(const RouterState& state)
{
    std::optional<QString> id = RouteArgs::path(state, u"id"_s);
    if (id && *id == u"new"_s) {
        return std::nullopt;
    }
    return id;
}

} // namespace

QWidget* buildConversationDetailPage(const RouterState& state)
{
    const ConversationHandoff handoff = ConversationHandoff::fromExtra(state.extra);
    const bool hasAttachments = handoff.attachments && !handoff.attachments->isEmpty();
    return RouteArgs::placeholder(
        state, u"ConversationDetailPage"_s,
        {{u"conversationId"_s, conversationIdOf(state)},
         {u"from"_s, RouteArgs::query(state, u"from"_s)},
         {u"query"_s, RouteArgs::query(state, u"query"_s)},
         {u"seedText"_s, handoff.seedText},
         {u"attachments"_s, RouteArgs::given(hasAttachments)},
         {u"screenSnapshot"_s, RouteArgs::given(handoff.screenSnapshot.has_value())}});
}

QWidget* buildNewConversationPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ConversationDetailPage"_s);
}

QWidget* buildConversationDetailPageFor(const RouterState& state, const QString& conversationId,
                                        const std::optional<QString>& from)
{
    return RouteArgs::placeholder(state, u"ConversationDetailPage"_s,
                                  {{u"conversationId"_s, conversationId}, {u"from"_s, from}});
}

QWidget* buildCompactAssistantPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"CompactAssistantPage"_s);
}
