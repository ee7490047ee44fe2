#include "app/router/builders/inbox_builders.h"

#include "pages/inbox/approvals_pages.h"
#include "pages/inbox/email_pages.h"
#include "pages/inbox/pending_action_detail_page.h"
#include "pages/messaging/conversation_messages_page.h"
#include "pages/messaging/messaging_page.h"
#include "pages/placeholder/route_args.h"
#include "pages/scheduled/broadcast_pages.h"
#include "pages/updates/notifications_page.h"
#include "pages/updates/update_detail_page.h"
#include "pages/updates/updates_page.h"
#include "app/router/page_results.h"
#include "services/platform/notification_service.h"
#include "services/stores/preferences_store.h"
#include "state/updates/update_rules.h"
#include "utils/async_errors.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/ui_bridge.h"
#include "services/net/repository_conventions.h"
#include "services/rest/auth/auth_service.h"
#include "state/email_inbox_controller.h"
#include "state/inbox/email_thread_controller.h"
#include "state/navigation_sink.h"
#include "state/root_state_holders.h"
#include "state/scheduled/broadcast_controllers.h"
#include "state/team_context_view_model.h"
#include "utils/responsive_utils.h"

#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

QWidget* buildMessagingPage(const RouterState& state)
{
    MessagingPage::Environment environment;
    RootStateHolders* holders = state.holders;
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
    return new MessagingPage(std::move(environment));
}

QWidget* buildConversationMessagesPage(const RouterState& state)
{
    ConversationMessagesPage::Args args;
    args.conversationId = RouteArgs::pathOr(state, u"conversationId"_s, QString());
    args.platform = RouteArgs::queryOr(state, u"platform"_s, u"facebook"_s);
    args.pageId = RouteArgs::queryOr(state, u"pageId"_s, QString());
    args.recipientId = RouteArgs::query(state, u"recipientId"_s);
    args.igAccountId = RouteArgs::query(state, u"igAccountId"_s);
    args.name = RouteArgs::query(state, u"name"_s);
    ConversationMessagesPage::Environment environment;
    environment.session = state.holders ? &state.holders->floatingComposer() : nullptr;
    environment.expanded = ResponsiveUtils::isExpandedWidth(state.context.windowWidth);
    return new ConversationMessagesPage(std::move(args), std::move(environment));
}

QWidget* buildEmailsPage(const RouterState& state)
{
    EmailsPage::Environment environment;
    RootStateHolders* holders = state.holders;
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
    environment.controller = std::make_unique<EmailInboxController>();
    return new EmailsPage(std::move(environment));
}

QWidget* buildEmailThreadPage(const RouterState& state)
{
    EmailThreadPage::Environment environment;
    environment.controller = std::make_unique<EmailThreadController>(
        RouteArgs::pathOr(state, u"threadKey"_s, QString()));
    return new EmailThreadPage(std::move(environment));
}

QWidget* buildApprovalsPage(const RouterState& state)
{
    return new ApprovalsPage(RouteArgs::query(state, u"lens"_s));
}

QWidget* buildAmplifyPage(const RouterState&)
{
    return new AmplifyPage();
}

QWidget* buildNotificationsPage(const RouterState& state)
{
    (void)state;
    NotificationsController::Inputs inputs;
    inputs.service = &ServiceLocator::instance().notificationService();
    inputs.signedIn = [] { return ServiceLocator::instance().authService().hasCurrentUser(); };
    return new NotificationsPage({std::make_unique<NotificationsController>(std::move(inputs))});
}

QWidget* buildPendingActionDetailPage(const RouterState& state)
{
    PendingActionDetailPage::Environment environment;
    environment.session = []() -> std::optional<SessionContext> {
        return ServiceLocator::instance().authService().sessionContext();
    };
    environment.team = state.context.teamContext;
    RootStateHolders* holders = state.holders;
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
    return new PendingActionDetailPage(RouteArgs::pathOr(state, u"id"_s, QString()), state.path,
                                       std::move(environment));
}

QWidget* buildBroadcastActivityPage(const RouterState&)
{
    BroadcastActivityPage::Environment environment;
    environment.controller =
        std::make_unique<BroadcastActivityController>(BroadcastActivityController::Inputs{});
    environment.openSaga = [](const QString& sagaId) {
        try {
            NavigationSink::instance().push(u"/broadcast/saga/"_s +
                                            RepositoryConventions::pathSegment(sagaId));
        } catch (const std::exception&) {
            // An id that is no path segment opens nothing.
        }
    };
    return new BroadcastActivityPage(std::move(environment));
}

QWidget* buildBroadcastSagaDetailPage(const RouterState& state)
{
    BroadcastSagaDetailPage::Environment environment;
    BroadcastSagaController::Inputs inputs;
    inputs.sagaId = RouteArgs::pathOr(state, u"sagaId"_s, QString());
    inputs.conversationId = RouteArgs::query(state, u"conversationId"_s);
    inputs.openExternal = [](const QUrl& url) { UiBridge::instance().openExternal(url); };
    environment.controller = std::make_unique<BroadcastSagaController>(std::move(inputs));
    environment.push = [](const QString& location) { NavigationSink::instance().push(location); };
    RootStateHolders* holders = state.holders;
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
    environment.routePath = state.path;
    return new BroadcastSagaDetailPage(std::move(environment));
}

namespace {

// The detail page of one update with its feedback row and its story timeline, whose order is
// kept in the preferences.
QWidget* buildUpdateDetail(const SocialUpdate& update)
{
    UpdateDetailPage::Environment environment;
    environment.feedback = std::make_unique<OffTargetFeedbackController>(
        NoteService(), []() -> std::optional<QString> {
            const std::optional<User>& user =
                ServiceLocator::instance().authService().currentUser();
            return user ? std::optional(user->id()) : std::nullopt;
        });
    environment.timeline = [](const SocialUpdate& shown) {
        StoryTimelineController::Inputs inputs;
        inputs.updateId = shown.id();
        inputs.siblings = shown.siblings();
        inputs.siblingCount = shown.siblingCount();
        inputs.developmentCount = shown.developmentCount();
        inputs.publishedAt = shown.publishedAt();
        inputs.readNewestFirst = [] {
            return PreferencesStore::instance().getBool(
                QString::fromLatin1(UpdateRules::kNewestFirstKey));
        };
        inputs.writeNewestFirst = [](bool newestFirst) {
            (void)PreferencesStore::instance().setBool(
                QString::fromLatin1(UpdateRules::kNewestFirstKey), newestFirst);
        };
        return std::make_unique<StoryTimelineController>(std::move(inputs));
    };
    return new UpdateDetailPage(update, std::move(environment));
}

QCoro::Task<void> pushUpdatePage(QPointer<QWidget> context, QWidget* page)
{
    if (!context) {
        delete page;
        co_return;
    }
    auto pushing = pushPageForResult(context, page);
    co_await std::move(pushing);
}

} // namespace

QWidget* buildUpdatesPage(const RouterState& state)
{
    UpdatesPage::Environment environment;
    environment.controller = std::make_unique<UpdatesFeedController>();
    environment.detailPage = buildUpdateDetail;
    RootStateHolders* holders = state.holders;
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
    environment.pushPage = [](QWidget* context, QWidget* detail) {
        AsyncErrors::detach(pushUpdatePage(context, detail));
    };
    return new UpdatesPage(std::move(environment));
}

QWidget* buildUpdateDetailByIdPage(const RouterState& state)
{
    UpdateDetailByIdPage::Environment environment;
    environment.controller =
        std::make_unique<UpdateByIdController>(RouteArgs::pathOr(state, u"id"_s, QString()));
    environment.detailPage = buildUpdateDetail;
    RootStateHolders* holders = state.holders;
    return new UpdateDetailByIdPage(state, std::move(environment),
                                    [holders]() -> ActiveScreenContext* {
                                        return holders ? &holders->activeScreenContext() : nullptr;
                                    });
}
