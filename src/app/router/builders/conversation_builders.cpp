#include "app/router/builders/conversation_builders.h"

#include "models/conversation_handoff.h"
#include "pages/conversations/content_page.h"
#include "pages/conversations/conversation_detail_page.h"
#include "pages/desktop/compact_assistant_page.h"
#include "pages/placeholder/route_args.h"
#include "services/engines/desktop_context_service.h"
#include "services/rest/chat/chat_service.h"
#include "services/rest/chat/conversation_service.h"
#include "state/chat/chat_controller.h"
#include "state/chat/compact_assistant_controller.h"
#include "state/compact_mode_controller.h"
#include "state/root_state_holders.h"
#include "utils/responsive_utils.h"

#include <nlohmann/json.hpp>

#include <memory>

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

// The chat of a conversation page with its services: a transport of its own, and the desktop
// context of screen awareness with every turn.
std::unique_ptr<ChatController> makeConversationChat()
{
    ChatController::Inputs inputs;
    inputs.transport = std::make_unique<ChatService>();
    inputs.desktopContext = [] {
        return DesktopContextService::instance().currentContextForChat();
    };
    return std::make_unique<ChatController>(std::move(inputs));
}

// What every form of the page reads of the router: the layout and the app's holders.
ConversationDetailPage::Options pageOptions(const RouterState& state)
{
    ConversationDetailPage::Options options;
    options.expanded = ResponsiveUtils::isExpandedWidth(state.context.windowWidth);
    options.holders = state.holders;
    options.makeChat = makeConversationChat;
    return options;
}

} // namespace

QWidget* buildConversationDetailPage(const RouterState& state)
{
    const ConversationHandoff handoff = ConversationHandoff::fromExtra(state.extra);
    ConversationDetailPage::Options options = pageOptions(state);
    options.conversationId = conversationIdOf(state);
    options.from = RouteArgs::query(state, u"from"_s);
    options.query = RouteArgs::query(state, u"query"_s);
    options.seedText = handoff.seedText;
    options.attachments = handoff.attachments;
    options.screenSnapshot = handoff.screenSnapshot;
    return new ConversationDetailPage(std::move(options));
}

QWidget* buildNewConversationPage(const RouterState& state)
{
    return new ConversationDetailPage(pageOptions(state));
}

QWidget* buildConversationDetailPageFor(const RouterState& state, const QString& conversationId,
                                        const std::optional<QString>& from)
{
    ConversationDetailPage::Options options = pageOptions(state);
    options.conversationId = conversationId;
    options.from = from;
    return new ConversationDetailPage(std::move(options));
}

QWidget* buildCompactAssistantPage(const RouterState& state)
{
    CompactAssistantController::Inputs inputs;
    if (state.holders) {
        inputs.session = &state.holders->floatingComposer();
    }
    inputs.makeChat = makeConversationChat;
    inputs.exitCompact = [] { CompactModeController::instance().exit(); };
    return new CompactAssistantPage(
        {.controller = std::make_unique<CompactAssistantController>(std::move(inputs))});
}

QWidget* buildContentPage(const RouterState&)
{
    ContentPage::Environment environment;
    environment.fetchPage = [](PaginationParams params) {
        return ConversationService::getConversations(params);
    };
    return new ContentPage(std::move(environment));
}
