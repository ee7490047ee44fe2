#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "models/ad_campaign_metrics.h"
#include "models/message_template.h"
#include "state/templates/template_form_controller.h"
#include "models/playbook_library_entry.h"
#include "pages/ads/ad_detail_page.h"
#include "pages/social/account_detail_page.h"
#include "pages/social/review_detail_page.h"
#include "pages/notes/note_detail_page.h"
#include "pages/reports/digest_pages.h"
#include "pages/reports/reports_page.h"
#include "pages/contacts/contact_detail_page.h"
#include "pages/home/team_switching_page.h"
#include "pages/supporters/support_join_page.h"
#include "state/scheduled/broadcast_controllers.h"
#include "pages/decisions/decisions_page.h"
#include "pages/scheduled/broadcast_pages.h"
#include "pages/goals/input_streams_page.h"
#include "pages/strategies/strategies_page.h"
#include "state/decisions/decisions_list_controller.h"
#include "state/goals/input_streams_controller.h"
#include "state/strategies/strategies_list_controller.h"
#include "pages/documents/documents_page.h"
#include "pages/studio/studio_workspace_page.h"
#include "pages/profile/help_hub_page.h"
#include "pages/profile/playbook_library_page.h"
#include "models/session_context.h"
#include "pages/auth/collect_email_page.h"
#include "pages/auth/login_screen.h"
#include "pages/auth/reset_password_screen.h"
#include "pages/studio/studio_missing_artifact_page.h"
#include "pages/auth/team_selector_route_page.h"
#include "pages/conversations/conversation_detail_page.h"
#include "pages/onboarding/onboarding_qa_test_page.h"
#include "pages/onboarding/onboarding_vertical_qa_page.h"
#include "pages/inbox/approvals_pages.h"
#include "pages/inbox/email_pages.h"
#include "pages/messaging/conversation_messages_page.h"
#include "pages/office/camera_environment_page.h"
#include "pages/office/team_member_edit_page.h"
#include "pages/placeholder/placeholder_page.h"
#include "pages/team/team_selector_page.h"
#include "pages/unified_home_page.h"
#include "state/collect_email_page_state.h"
#include "state/reset_password_screen_state.h"
#include "support/accessible_walk.h"
#include "support/screenshot.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "pages/dashboard/layout_detail_page.h"
#include "theme/ui/page_width_band.h"
#include "tst_route_table_support.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <QVariantMap>

#include <memory>
#include <tuple>
#include <stdexcept>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace RouteTableTest;

namespace {

// Every route with a page of its own and the title its page shows (the class name of the page
// that will replace the placeholder; the studio editors' "couldn't open" titles without an
// extra). "/unified-home" chooses its page by layout and is tested on its own.
const QList<std::pair<QString, QString>>& expectedTitles()
{
    static const QList<std::pair<QString, QString>> titles{
        {u"/unified-home/profile"_s, u"ProfilePage"_s},
        {u"/unified-home/ccc"_s, u"CCCPage"_s},
        {u"/dashboard"_s, u"V2DashboardPage"_s},
        {u"/scope"_s, u"V2DashboardPage"_s},
        {u"/insight/:layoutId"_s, u"LayoutDetailPage"_s},
        {u"/switching"_s, u"TeamSwitchingPage"_s},
        {u"/automation"_s, u"Automation"_s},
        {u"/setup-hub"_s, u"MobileSetupPage"_s},
        {u"/delete-account"_s, u"AccountDeletionPage"_s},
        {u"/onboarding"_s, u"OnboardingPage"_s},
        {u"/onboarding/summary"_s, u"OnboardingSummaryPage"_s},
        {u"/onboarding/qa-test"_s, u"OnboardingQATestPage"_s},
        {u"/conversation/:id"_s, u"ConversationDetailPage"_s},
        {u"/chat"_s, u"ConversationDetailPage"_s},
        {u"/content"_s, u"ContentPage"_s},
        {u"/messaging"_s, u"MessagingPage"_s},
        {u"/messaging/:conversationId"_s, u"ConversationMessagesPage"_s},
        {u"/emails"_s, u"EmailsPage"_s},
        {u"/emails/:threadKey"_s, u"EmailThreadPage"_s},
        {u"/approvals"_s, u"ApprovalsPage"_s},
        {u"/amplify"_s, u"AmplifyPage"_s},
        {u"/notifications"_s, u"NotificationsPage"_s},
        {u"/pending-action/:id"_s, u"PendingActionDetailPage"_s},
        {u"/your-activity"_s, u"YourActivityPage"_s},
        {u"/your-activity/:platform/:platformUserId"_s, u"AccountDetailPage"_s},
        {u"/broadcast/activity"_s, u"BroadcastActivityPage"_s},
        {u"/broadcast/saga/:sagaId"_s, u"BroadcastSagaDetailPage"_s},
        {u"/updates"_s, u"UpdatesPage"_s},
        {u"/updates/:id"_s, u"UpdateDetailByIdPage"_s},
        {u"/tasks"_s, u"TasksPage"_s},
        {u"/tasks/:id"_s, u"TaskDetailPageV2"_s},
        {u"/team"_s, u"TeamPage"_s},
        {u"/team/member/:userId"_s, u"TeamMemberDetailPage"_s},
        {u"/team/member/:userId/edit"_s, u"TeamMemberEditPage"_s},
        {u"/calendar"_s, u"CalendarPage"_s},
        {u"/cameras"_s, u"CameraEnvironmentPage"_s},
        {u"/cameras/:cameraId"_s, u"CameraEnvironmentPage"_s},
        {u"/profile"_s, u"ProfilePage"_s},
        {u"/profile/research-context"_s, u"ResearchContextRoute"_s},
        {u"/profile/relevance"_s, u"ResearchContextPage"_s},
        {u"/profile/playbooks"_s, u"PlaybooksSetupPage"_s},
        {u"/profile/playbooks/library"_s, u"PlaybookLibraryPage"_s},
        {u"/profile/playbooks/library/:tag"_s, u"PlaybookReadPage"_s},
        {u"/profile/brand-kit"_s, u"BrandKitPage"_s},
        {u"/profile/what-i-make"_s, u"WhatIMakePage"_s},
        {u"/profile/help"_s, u"HelpHubPage"_s},
        {u"/profile/help/prompts"_s, u"HelpHubPage"_s},
        {u"/profile/help/howtos"_s, u"HelpHubPage"_s},
        {u"/profile/memory"_s, u"MemoryPage"_s},
        {u"/profile/operates-subjects"_s, u"OperatesSubjectsPage"_s},
        {u"/profile/competitors"_s, u"CompetitorsPage"_s},
        {u"/profile/competitors/:competitorUserId"_s, u"CompetitorDetailPage"_s},
        {u"/profile/track/:type"_s, u"TrackerListPage"_s},
        {u"/profile/track/:type/add"_s, u"TrackerFormPage"_s},
        {u"/profile/instructions/:key"_s, u"InstructionsRoute"_s},
        {u"/settings"_s, u"SettingsPage"_s},
        {u"/settings/accounts"_s, u"AccountsConnectionsPage"_s},
        {u"/settings/privacy"_s, u"PrivacySettingsPage"_s},
        {u"/settings/ai-and-your-data"_s, u"AiDataSettingsPage"_s},
        {u"/settings/diagnostics"_s, u"DiagnosticsSettingsPage"_s},
        {u"/settings/diagnostics/copy"_s, u"CopyIdsPage"_s},
        {u"/settings/notifications"_s, u"NotificationsSettingsPage"_s},
        {u"/settings/theme"_s, u"ThemeSettingsPage"_s},
        {u"/settings/contact"_s, u"SettingsContactPage"_s},
        {u"/notes"_s, u"NotesPage"_s},
        {u"/notes/:id"_s, u"NoteDetailPage"_s},
        {u"/documents"_s, u"DocumentsPage"_s},
        {u"/reports/by-subject"_s, u"ReportsPage"_s},
        {u"/reports/by-goal"_s, u"ReportsPage"_s},
        {u"/reports/mentions"_s, u"ReportsPage"_s},
        {u"/reports/social"_s, u"ReportsPage"_s},
        {u"/reports/:reportId"_s, u"ReportDetailPage"_s},
        {u"/digests"_s, u"DigestsListPage"_s},
        {u"/digest/latest"_s, u"DigestDetailPage"_s},
        {u"/digest/:id"_s, u"DigestDetailPage"_s},
        {u"/goals"_s, u"GoalsPage"_s},
        {u"/goals/library"_s, u"GoalLibraryPage"_s},
        {u"/strategies"_s, u"StrategiesPage"_s},
        {u"/strategies/:id"_s, u"StrategyDetailPage"_s},
        {u"/decisions"_s, u"DecisionsPage"_s},
        {u"/decisions/:id"_s, u"DecisionDetailPage"_s},
        {u"/subjects"_s, u"SubjectsPage"_s},
        {u"/input-streams"_s, u"InputStreamsPage"_s},
        {u"/routines"_s, u"RoutinesPage"_s},
        {u"/routines/library"_s, u"CheckinLibraryPage"_s},
        {u"/sequences"_s, u"FollowUpPlansPage"_s},
        {u"/sequences/library"_s, u"FollowUpPlanLibraryPage"_s},
        {u"/sequences/library/:tag"_s, u"FollowUpPlanLibraryReadPage"_s},
        {u"/sequences/:id"_s, u"FollowUpPlanDetailPage"_s},
        {u"/projects"_s, u"ProjectsPage"_s},
        {u"/projects/:id"_s, u"ProjectDetailPage"_s},
        {u"/configurations/whatsapp-templates"_s, u"WhatsAppTemplatesPage"_s},
        {u"/configurations/whatsapp-templates/edit"_s, u"WhatsAppTemplateFormPage"_s},
        {u"/configurations/email-templates"_s, u"EmailTemplatesPage"_s},
        {u"/configurations/email-templates/edit"_s, u"EmailTemplateFormPage"_s},
        {u"/configurations/sms-templates"_s, u"SmsTemplatesPage"_s},
        {u"/configurations/sms-templates/edit"_s, u"SmsTemplateFormPage"_s},
        {u"/configurations/voice-templates"_s, u"VoiceTemplatesPage"_s},
        {u"/configurations/voice-templates/edit"_s, u"VoiceTemplateFormPage"_s},
        {u"/contacts"_s, u"ContactsPage"_s},
        {u"/contact-lists/new"_s, u"NewContactListPage"_s},
        {u"/contact-lists/:id"_s, u"ContactListDetailPage"_s},
        {u"/contacts/new"_s, u"NewContactPage"_s},
        {u"/contacts/:id"_s, u"ContactDetailPage"_s},
        {u"/contacts/:id/edit"_s, u"EditContactPage"_s},
        {u"/associates"_s, u"AssociatesPage"_s},
        {u"/pipeline"_s, u"PipelinePage"_s},
        {u"/my-leaders"_s, u"MyLeadersPage"_s},
        {u"/my-keld-card"_s, u"MyKeldCardPage"_s},
        {u"/my-supporters"_s, u"MySupportersPageV2"_s},
        {u"/reviews"_s, u"ReviewsPage"_s},
        {u"/reviews/:provider/:reviewId"_s, u"ReviewDetailPage"_s},
        {u"/ads"_s, u"AdsPage"_s},
        {u"/ads/:platform/:campaignId"_s, u"AdDetailPage"_s},
        {u"/analytics"_s, u"AnalyticsPage"_s},
        {u"/analytics/campaigns"_s, u"CampaignsAnalyticsPage"_s},
        {u"/audit"_s, u"AuditPage"_s},
        {u"/audit/:reportId"_s, u"AuditDetailPage"_s},
        {u"/mentions"_s, u"MentionsDossierPage"_s},
        {u"/mentions/current"_s, u"MentionsCurrentPage"_s},
        {u"/mentions/reports/:reportId"_s, u"MentionsDossierReportPage"_s},
        {u"/compact"_s, u"CompactAssistantPage"_s},
        {u"/contact"_s, u"ContactUsPage"_s},
        {u"/support-join/:cardId"_s, u"SupportJoinPage"_s},
        {u"/support/enter"_s, u"SupportUrlEntryPage"_s},
        // The editors show the studio's couldn't-open page until they are built.
        {u"/documents/deck/:fileId/editor"_s, u"StudioMissingArtifactPage"_s},
        {u"/documents/magazine/:fileId/editor"_s, u"StudioMissingArtifactPage"_s},
        {u"/documents/image/:fileId/editor"_s, u"StudioMissingArtifactPage"_s},
        {u"/documents/video/:fileId/editor"_s, u"StudioMissingArtifactPage"_s},
        {u"/documents/video/:fileId/compose"_s, u"StudioMissingArtifactPage"_s},
        {u"/documents/video/:fileId/scenes"_s, u"StudioMissingArtifactPage"_s},
        {u"/documents/manuscript/:fileId/editor"_s, u"StudioWorkspacePage"_s},
        {u"/post-auth-choice"_s, u"FlowChoicePage"_s},
        {u"/onboarding/vertical"_s, u"VerticalOnboardingFlow"_s},
        {u"/onboarding/vertical/ready"_s, u"OnboardingReadyPage"_s},
        {u"/onboarding/vertical/qa"_s, u"OnboardingVerticalQAPage"_s},
        {u"/onboarding/ai-consent"_s, u"AiConsentPage"_s},
        {u"/onboarding/persona-pick"_s, u"OnboardingPersonaPickPage"_s},
        {u"/onboarding/module-picker"_s, u"ModulePickerPage"_s},
        {u"/onboarding/team-invites"_s, u"TeamInvitesPage"_s},
        {u"/onboarding/walker"_s, u"OnboardingWalkerPage"_s},
        {u"/onboarding/research"_s, u"OnboardingResearchPage"_s},
        {u"/onboarding/research/interview"_s, u"OnboardingVerticalQAPage"_s},
        {u"/onboarding/connect"_s, u"OnboardingConnectPage"_s},
        {u"/onboarding/achievement-proposal"_s, u"OnboardingAchievementPage"_s},
        {u"/onboarding/conditional-connect"_s, u"OnboardingConditionalConnectPage"_s},
        {u"/onboarding/footprint"_s, u"OnboardingFootprintPage"_s},
        {u"/onboarding/subjects"_s, u"OnboardingSubjectsPage"_s},
        {u"/onboarding/competitors"_s, u"OnboardingCompetitorsPage"_s},
        {u"/onboarding/important-dates"_s, u"OnboardingImportantDatesPage"_s},
        {u"/onboarding/goals"_s, u"OnboardingGoalsPage"_s},
        {u"/onboarding/strategize"_s, u"OnboardingStrategizePage"_s},
        {u"/onboarding/watch-plan"_s, u"OnboardingWatchPlanPage"_s},
        {u"/onboarding/connection-plan"_s, u"OnboardingConnectionPlanPage"_s},
        {u"/onboarding/plan-sheets"_s, u"OnboardingPlanSheetPage"_s},
        {u"/onboarding/review-plan"_s, u"OnboardingReviewPlanPage"_s},
        {u"/onboarding/rules-plan"_s, u"OnboardingRulesPlanPage"_s},
        {u"/onboarding/brand-kit"_s, u"OnboardingBrandKitPage"_s},
        {u"/onboarding/area-cards"_s, u"OnboardingAreaCardsPage"_s},
        {u"/onboarding/tracking-plan"_s, u"OnboardingTrackingPlanPage"_s},
        {u"/onboarding/decisions-plan"_s, u"OnboardingDecisionsPlanPage"_s},
        {u"/onboarding/complete"_s, u"OnboardingCompletePage"_s},
        {u"/landing/stub"_s, u"StubLandingPage"_s},
        {u"/_dev/onboarding-lab"_s, u"OnboardingLabPage"_s},
        {u"/_dev/watch-plan"_s, u"OnboardingWatchPlanPage"_s},
        {u"/_dev/connection-plan"_s, u"OnboardingConnectionPlanPage"_s},
        {u"/_dev/plan-sheets"_s, u"OnboardingPlanSheetPage"_s},
        {u"/_dev/review-plan"_s, u"OnboardingReviewPlanPage"_s},
        {u"/_dev/rules-plan"_s, u"OnboardingRulesPlanPage"_s},
        {u"/_dev/brand-kit"_s, u"OnboardingBrandKitPage"_s},
        {u"/_dev/strategy-card"_s, u"StrategyCardGalleryPage"_s},
        {u"/debug/fcm"_s, u"FCMDebugPage"_s},
        {u"/support/join/:cardId"_s, u"SupportJoinPage"_s},
        {u"/settings/screen-awareness"_s, u"DesktopContextSettingsPage"_s},
    };
    return titles;
}

// A location for `pattern` with every ":name" segment given the value name + "1".
QString sampleLocation(const QString& pattern)
{
    QStringList segments = pattern.split(u'/');
    for (QString& segment : segments) {
        if (segment.startsWith(u':')) {
            segment = segment.mid(1) + u'1';
        }
    }
    return segments.join(u'/');
}

PlaceholderPage* placeholderIn(QWidget* page)
{
    if (auto* placeholder = qobject_cast<PlaceholderPage*>(page)) {
        return placeholder;
    }
    return page ? page->findChild<PlaceholderPage*>() : nullptr;
}

// The page of the route `pattern` built for `location`, with `extra` as the navigation's
// object; null when no route has that pattern or it has no page.
std::unique_ptr<QWidget> build(const QString& location, const QString& pattern, std::any extra = {},
                               double windowWidth = 0)
{
    const QList<FoundRoute> routes = allRoutes();
    const FoundRoute* found = findRoute(routes, pattern);
    if (!found || !found->entry->builder) {
        return nullptr;
    }
    RouterState state = stateFor(location, pattern);
    state.extra = std::move(extra);
    state.context.windowWidth = windowWidth;
    return std::unique_ptr<QWidget>(found->entry->builder(state));
}

// The value shown for argument `name`; a marker text when the page shows no such argument.
// What a conversation page was given, by the names its placeholder used.
std::optional<QString> conversationArgument(const ConversationDetailPage& page, const QString& name)
{
    const auto given = [](bool present) {
        return present ? std::optional<QString>(u"given"_s) : std::nullopt;
    };
    if (name == u"conversationId"_s) {
        return page.conversationId();
    }
    if (name == u"from"_s) {
        return page.from();
    }
    if (name == u"query"_s) {
        return page.query();
    }
    if (name == u"seedText"_s) {
        return page.seedText();
    }
    if (name == u"attachments"_s) {
        return given(page.hasAttachments());
    }
    if (name == u"screenSnapshot"_s) {
        return given(page.hasScreenSnapshot());
    }
    return u"<no argument "_s + name + u">"_s;
}

// What an interview page was given, by the names its placeholder used.
std::optional<QString> interviewArgument(QWidget* page, const QString& name)
{
    const auto pageOf = []<typename T>(QWidget* built, T*) -> T* {
        if (auto* self = qobject_cast<T*>(built)) {
            return self;
        }
        return built ? built->findChild<T*>() : nullptr;
    };
    if (auto* interview = pageOf(page, static_cast<OnboardingVerticalQAPage*>(nullptr))) {
        const OnboardingVerticalQAPage::Params& params = interview->params();
        if (name == u"stepId"_s) {
            return params.stepId;
        }
        if (name == u"substepId"_s) {
            return params.substepId;
        }
        if (name == u"returnTo"_s) {
            return params.returnTo;
        }
    } else if (auto* preview = pageOf(page, static_cast<OnboardingQATestPage*>(nullptr))) {
        if (name == u"stepId"_s) {
            return preview->params().stepId;
        }
        if (name == u"substepId"_s) {
            return preview->params().substepId;
        }
    } else {
        return u"<no placeholder page>"_s;
    }
    return u"<no argument "_s + name + u">"_s;
}

// What a thread page was given, by the names its placeholder used.
std::optional<QString> threadArgument(const ConversationMessagesPage& page, const QString& name)
{
    const ConversationMessagesPage::Args& args = page.args();
    if (name == u"conversationId"_s) {
        return args.conversationId;
    }
    if (name == u"platform"_s) {
        return args.platform;
    }
    if (name == u"pageId"_s) {
        return args.pageId;
    }
    if (name == u"recipientId"_s) {
        return args.recipientId;
    }
    if (name == u"accountId"_s) {
        return args.igAccountId;
    }
    if (name == u"name"_s) {
        return args.name;
    }
    return u"<no argument "_s + name + u">"_s;
}

std::optional<QString> argumentOf(QWidget* page, const QString& name)
{
    PlaceholderPage* placeholder = placeholderIn(page);
    if (!placeholder) {
        auto* thread = qobject_cast<ConversationMessagesPage*>(page);
        if (!thread && page) {
            thread = page->findChild<ConversationMessagesPage*>();
        }
        if (thread) {
            return threadArgument(*thread, name);
        }
        auto* saga = qobject_cast<BroadcastSagaDetailPage*>(page);
        if (!saga && page) {
            saga = page->findChild<BroadcastSagaDetailPage*>();
        }
        if (saga && name == u"conversationId"_s) {
            return saga->controller().conversationId();
        }
        if (auto* ad = qobject_cast<AdDetailPage*>(page)) {
            const AdDetailController& controller = ad->controller();
            if (name == u"platform"_s) {
                return controller.routePlatform();
            }
            if (name == u"campaignId"_s) {
                return controller.campaignId();
            }
            // The record handed over ("metrics"), shown by its id; a typed location has none.
            if (name == u"metrics"_s && controller.handedOver()) {
                return controller.handedOver()->id;
            }
            return std::nullopt;
        }
        if (auto* account = qobject_cast<AccountDetailPage*>(page)) {
            const AccountDetailController& controller = account->controller();
            if (name == u"post"_s) {
                return controller.focusPostId();
            }
            return name == u"platform"_s ? controller.platform() : controller.platformUserId();
        }
        if (auto* review = qobject_cast<ReviewDetailPage*>(page)) {
            return name == u"provider"_s ? review->controller().provider()
                                         : review->controller().reviewId();
        }
        if (auto* contact = qobject_cast<ContactDetailPage*>(page); contact && name == u"id"_s) {
            return contact->controller()->contactId();
        }
        if (auto* switching = qobject_cast<TeamSwitchingPage*>(page)) {
            if (name == u"target"_s) {
                return switching->controller().target();
            }
            const auto& membership = switching->controller().membership();
            return membership ? std::optional(membership->leaderId()) : std::nullopt;
        }
        if (auto* note = qobject_cast<NoteDetailPage*>(page); note && name == u"id"_s) {
            return note->controller().id();
        }
        auto* join = qobject_cast<SupportJoinPage*>(page);
        if (!join && page) {
            join = page->findChild<SupportJoinPage*>();
        }
        if (join) {
            return name == u"cardId"_s ? std::optional(join->controller()->cardId()) : std::nullopt;
        }
        if (auto* layout = qobject_cast<LayoutDetailPage*>(page)) {
            if (name == u"layoutId"_s) {
                return layout->layoutId();
            }
            return name == u"subjectId"_s ? layout->subjectId() : layout->routeTitle();
        }
        if (auto* workspace = qobject_cast<StudioWorkspacePage*>(page);
            workspace && name == u"fileId"_s) {
            return workspace->fileId();
        }
        if (auto* cameras = qobject_cast<CameraEnvironmentPage*>(page);
            cameras && name == u"cameraId"_s) {
            return cameras->controller()->routeCameraId();
        }
        if (auto* editor = qobject_cast<TeamMemberEditPage*>(page); editor && name == u"userId"_s) {
            return editor->controller()->userId();
        }
        if (auto* decisions = qobject_cast<DecisionsPage*>(page); decisions && name == u"scope"_s) {
            return decisions->controller().scopeFilter();
        }
        if (auto* strategies = qobject_cast<StrategiesPage*>(page);
            strategies && name == u"goalId"_s) {
            return strategies->controller().goalId();
        }
        if (auto* streams = qobject_cast<InputStreamsPage*>(page)) {
            return name == u"provider"_s ? streams->controller().provider()
                                         : streams->controller().health();
        }
        if (auto* documents = qobject_cast<DocumentsPage*>(page);
            documents && name == u"recentOnly"_s) {
            return documents->isRecentOnly() ? u"true"_s : u"false"_s;
        }
        if (auto* approvals = qobject_cast<ApprovalsPage*>(page);
            approvals && name == u"filterView"_s) {
            return approvals->currentLens().id;
        }
        if (auto* form = page ? page->findChild<TemplateFormController*>() : nullptr;
            form && name == u"template"_s) {
            return form->editing() ? std::optional<QString>(form->editing()->id()) : std::nullopt;
        }
        if (auto* reports = qobject_cast<ReportsPage*>(page); reports && name == u"kind"_s) {
            return ReportRules::kindName(reports->controller().kind());
        }
        auto* digest = qobject_cast<DigestDetailPage*>(page);
        if (!digest && page) {
            digest = page->findChild<DigestDetailPage*>();
        }
        if (digest && name == u"id"_s) {
            return digest->controller().digestId();
        }
        auto* conversation = qobject_cast<ConversationDetailPage*>(page);
        if (!conversation && page) {
            conversation = page->findChild<ConversationDetailPage*>();
        }
        if (conversation) {
            return conversationArgument(*conversation, name);
        }
        return interviewArgument(page, name);
    }
    const PlaceholderArgument* argument = placeholder->argument(name);
    if (!argument) {
        return u"<no argument "_s + name + u">"_s;
    }
    return argument->value;
}

} // namespace

class TestRouteTablePages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The pages start their first loads as they are built: those go to a loopback service of the
    // test's own, never to the fixed ports of a local service that may be running beside it.
    void initTestCase()
    {
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
    }
    void cleanupTestCase() { m_service.reset(); }
    void everyRouteBuildsItsPage_data();
    void everyRouteBuildsItsPage();
    void everyPageRouteIsListed();
    void argumentsReachTheBuilder_data();
    void argumentsReachTheBuilder();
    void signInRoutesBuildTheirPages();
    void typedExtras();
    void formAndDetailRoutesPassTheirExtras_data();
    void formAndDetailRoutesPassTheirExtras();
    void researchInterviewReadsItsExtra_data();
    void researchInterviewReadsItsExtra();
    void missingStudioArtifact_data();
    void missingStudioArtifact();
    void placeholderShowsItsArguments();
    void unifiedHomeByLayout_data();
    void unifiedHomeByLayout();
    void teamSelectorByFetch_data();
    void teamSelectorByFetch();
    void teamSelectorLeftBeforeTheFrame();
    void placeholderGallery_data();
    void placeholderGallery();

private:
    std::unique_ptr<LoopbackServiceHost> m_service;
};

void TestRouteTablePages::everyRouteBuildsItsPage_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("title");
    for (const auto& [pattern, title] : expectedTitles()) {
        QTest::newRow(qPrintable(pattern)) << pattern << title;
    }
}

void TestRouteTablePages::everyRouteBuildsItsPage()
{
    QFETCH(QString, pattern);
    QFETCH(QString, title);
    std::unique_ptr<QWidget> page = build(sampleLocation(pattern), pattern);
    QVERIFY2(page, "the route has no page builder");
    // What a screen reader finds on the page as it opens: no focus target without its role.
    const QStringList generic = AccessibleWalk::genericFocusTargets(page.get());
    QVERIFY2(generic.isEmpty(), qPrintable(generic.join(u'\n')));
    // Every control it announces has a name; a button that shows only an icon has a tooltip.
    const QStringList nameless = AccessibleWalk::namelessTargets(page.get());
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(u'\n')));
    const QStringList untold = AccessibleWalk::iconOnlyWithoutTooltip(page.get());
    QVERIFY2(untold.isEmpty(), qPrintable(untold.join(u'\n')));
    PlaceholderPage* placeholder = placeholderIn(page.get());
    if (!placeholder) {
        // A built page stands where its placeholder stood.
        QVERIFY2(RouteTableTest::showsPageOfClass(page.get(), title), qPrintable(title));
        return;
    }
    QCOMPARE(placeholder->title(), title);
    QCOMPARE(placeholder->accessibleName(), title);
    QCOMPARE(placeholder->pattern(), pattern);
}

void TestRouteTablePages::everyPageRouteIsListed()
{
    QSet<QString> listed{u"/unified-home"_s, u"/team-selector"_s, u"/login"_s, u"/collect-email"_s,
                         u"/reset-password"_s};
    for (const auto& entry : expectedTitles()) {
        listed.insert(entry.first);
    }
    QStringList unlisted;
    for (const FoundRoute& route : allRoutes()) {
        if (route.entry->builder && !listed.contains(route.fullPattern)) {
            unlisted.append(route.fullPattern);
        }
    }
    QCOMPARE(unlisted, QStringList());
}

void TestRouteTablePages::argumentsReachTheBuilder_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<std::optional<QString>>("expected");
    using V = std::optional<QString>;
    const V none;
    QTest::newRow("contact id") << u"/contacts/42"_s << u"/contacts/:id"_s << u"id"_s << V(u"42"_s);
    QTest::newRow("encoded path id decoded")
        << u"/notes/a%20b"_s << u"/notes/:id"_s << u"id"_s << V(u"a b"_s);
    QTest::newRow("team member of edit")
        << u"/team/member/u7/edit"_s << u"/team/member/:userId/edit"_s << u"userId"_s << V(u"u7"_s);
    QTest::newRow("insight subject") << u"/insight/l1?subjectId=s2&title=Sales"_s
                                     << u"/insight/:layoutId"_s << u"subjectId"_s << V(u"s2"_s);
    QTest::newRow("insight title") << u"/insight/l1?subjectId=s2&title=Sales"_s
                                   << u"/insight/:layoutId"_s << u"title"_s << V(u"Sales"_s);
    QTest::newRow("switching target default")
        << u"/switching"_s << u"/switching"_s << u"target"_s << V(u"account"_s);
    QTest::newRow("switching target")
        << u"/switching?target=team"_s << u"/switching"_s << u"target"_s << V(u"team"_s);
    QTest::newRow("qa test step default")
        << u"/onboarding/qa-test"_s << u"/onboarding/qa-test"_s << u"stepId"_s << V(u"research"_s);
    QTest::newRow("qa test sub-step default")
        << u"/onboarding/qa-test?substepId="_s << u"/onboarding/qa-test"_s << u"substepId"_s
        << V(u"personal_background"_s);
    QTest::newRow("new conversation has no id")
        << u"/conversation/new?query=hello"_s << u"/conversation/:id"_s << u"conversationId"_s
        << none;
    QTest::newRow("new conversation query")
        << u"/conversation/new?query=hello"_s << u"/conversation/:id"_s << u"query"_s
        << V(u"hello"_s);
    QTest::newRow("composer text decoded") << u"/conversation/new?query=a+%26+b"_s
                                           << u"/conversation/:id"_s << u"query"_s << V(u"a & b"_s);
    QTest::newRow("conversation id") << u"/conversation/abc?from=inbox"_s << u"/conversation/:id"_s
                                     << u"conversationId"_s << V(u"abc"_s);
    QTest::newRow("conversation from") << u"/conversation/abc?from=inbox"_s
                                       << u"/conversation/:id"_s << u"from"_s << V(u"inbox"_s);
    QTest::newRow("messages platform default")
        << u"/messaging/m1"_s << u"/messaging/:conversationId"_s << u"platform"_s
        << V(u"facebook"_s);
    QTest::newRow("messages page id empty")
        << u"/messaging/m1"_s << u"/messaging/:conversationId"_s << u"pageId"_s << V(QString());
    QTest::newRow("messages recipient absent")
        << u"/messaging/m1"_s << u"/messaging/:conversationId"_s << u"recipientId"_s << none;
    QTest::newRow("messages account from igAccountId")
        << u"/messaging/m1?igAccountId=ig9"_s << u"/messaging/:conversationId"_s << u"accountId"_s
        << V(u"ig9"_s);
    QTest::newRow("approvals unknown lens")
        << u"/approvals?lens=amplify&page=2"_s << u"/approvals"_s << u"filterView"_s << V(u"all"_s);
    QTest::newRow("approvals lens in capitals")
        << u"/approvals?lens=ENGAGEMENT"_s << u"/approvals"_s << u"filterView"_s
        << V(u"comments"_s);
    QTest::newRow("empty post is none")
        << u"/your-activity/x/u1?post="_s << u"/your-activity/:platform/:platformUserId"_s
        << u"post"_s << none;
    QTest::newRow("post") << u"/your-activity/x/u1?post=p3"_s
                          << u"/your-activity/:platform/:platformUserId"_s << u"post"_s
                          << V(u"p3"_s);
    QTest::newRow("saga conversation")
        << u"/broadcast/saga/s1?conversationId=c2"_s << u"/broadcast/saga/:sagaId"_s
        << u"conversationId"_s << V(u"c2"_s);
    QTest::newRow("camera of a zone")
        << u"/cameras/z9"_s << u"/cameras/:cameraId"_s << u"cameraId"_s << V(u"z9"_s);
    QTest::newRow("all cameras") << u"/cameras"_s << u"/cameras"_s << u"cameraId"_s << none;
    QTest::newRow("recent documents")
        << u"/documents?filter=recent"_s << u"/documents"_s << u"recentOnly"_s << V(u"true"_s);
    QTest::newRow("other documents filter")
        << u"/documents?filter=old"_s << u"/documents"_s << u"recentOnly"_s << V(u"false"_s);
    QTest::newRow("reports by goal")
        << u"/reports/by-goal"_s << u"/reports/by-goal"_s << u"kind"_s << V(u"goals"_s);
    QTest::newRow("social reports")
        << u"/reports/social"_s << u"/reports/social"_s << u"kind"_s << V(u"socialMedia"_s);
    QTest::newRow("latest digest has no id")
        << u"/digest/latest"_s << u"/digest/latest"_s << u"id"_s << none;
    QTest::newRow("strategies of a goal")
        << u"/strategies?goalId=g1"_s << u"/strategies"_s << u"goalId"_s << V(u"g1"_s);
    QTest::newRow("input streams health") << u"/input-streams?provider=x&health=degraded"_s
                                          << u"/input-streams"_s << u"health"_s << V(u"degraded"_s);
    QTest::newRow("decisions scope")
        << u"/decisions?scope=team"_s << u"/decisions"_s << u"scope"_s << V(u"team"_s);
    QTest::newRow("review provider") << u"/reviews/google/r1"_s << u"/reviews/:provider/:reviewId"_s
                                     << u"provider"_s << V(u"google"_s);
    QTest::newRow("ad campaign") << u"/ads/p1/123"_s << u"/ads/:platform/:campaignId"_s
                                 << u"campaignId"_s << V(u"123"_s);
    QTest::newRow("typed ad has no extra")
        << u"/ads/p1/123"_s << u"/ads/:platform/:campaignId"_s << u"extra"_s << none;
    QTest::newRow("support card") << u"/support/join/k1"_s << u"/support/join/:cardId"_s
                                  << u"cardId"_s << V(u"k1"_s);
    QTest::newRow("manuscript file id")
        << u"/documents/manuscript/f1/editor"_s << u"/documents/manuscript/:fileId/editor"_s
        << u"fileId"_s << V(u"f1"_s);
    QTest::newRow("vertical interview fixed")
        << u"/onboarding/vertical/qa"_s << u"/onboarding/vertical/qa"_s << u"substepId"_s
        << V(u"personal_background"_s);
    QTest::newRow("vertical interview returns nowhere")
        << u"/onboarding/vertical/qa"_s << u"/onboarding/vertical/qa"_s << u"returnTo"_s << none;
}

void TestRouteTablePages::argumentsReachTheBuilder()
{
    QFETCH(QString, location);
    QFETCH(QString, pattern);
    QFETCH(QString, argument);
    QFETCH(std::optional<QString>, expected);
    std::unique_ptr<QWidget> page = build(location, pattern);
    QVERIFY(page);
    QCOMPARE(argumentOf(page.get(), argument), expected);
}

void TestRouteTablePages::signInRoutesBuildTheirPages()
{
    // The page is the built widget itself or sits inside a wrapper.
    const auto pageIn = []<typename T>(QWidget* built, T*) -> T* {
        if (auto* self = qobject_cast<T*>(built)) {
            return self;
        }
        return built ? built->findChild<T*>() : nullptr;
    };

    std::unique_ptr<QWidget> login = build(u"/login"_s, u"/login"_s);
    QVERIFY(pageIn(login.get(), static_cast<LoginScreen*>(nullptr)));

    std::unique_ptr<QWidget> collect = build(u"/collect-email?state=x"_s, u"/collect-email"_s);
    auto* collectPage = pageIn(collect.get(), static_cast<CollectEmailPage*>(nullptr));
    QVERIFY(collectPage);
    QCOMPARE(collectPage->state()->stateKey(), u"x"_s);

    std::unique_ptr<QWidget> reset =
        build(u"/reset-password?email=a%40b.example"_s, u"/reset-password"_s);
    auto* resetPage = pageIn(reset.get(), static_cast<ResetPasswordScreen*>(nullptr));
    QVERIFY(resetPage);
    QCOMPARE(resetPage->state()->email(), u"a@b.example"_s);
}

void TestRouteTablePages::typedExtras()
{
    // The reader takes its title from the entry passed along until the detail arrives;
    // another object than the entry counts as absent.
    const PlaybookLibraryEntry entry = PlaybookLibraryEntry::fromJson(
        nlohmann::ordered_json{{"tag", "growth"}, {"title", "Growth"}, {"vertical", "retail"}});
    std::unique_ptr<QWidget> read =
        build(u"/profile/playbooks/library/growth"_s, u"/profile/playbooks/library/:tag"_s, entry);
    auto* reader = read ? read->findChild<PlaybookReadPage*>() : nullptr;
    if (!reader) {
        reader = qobject_cast<PlaybookReadPage*>(read.get());
    }
    QVERIFY(reader);
    QCOMPARE(reader->title(), u"Growth"_s);
    QCOMPARE(reader->verticalChip(), u"Retail"_s);
    std::unique_ptr<QWidget> wrong = build(u"/profile/playbooks/library/growth"_s,
                                           u"/profile/playbooks/library/:tag"_s, QString());
    auto* plain = wrong ? wrong->findChild<PlaybookReadPage*>() : nullptr;
    if (!plain) {
        plain = qobject_cast<PlaybookReadPage*>(wrong.get());
    }
    QVERIFY(plain);
    QCOMPARE(plain->verticalChip(), u"Other"_s);

    // The help hub reads "topic" exactly; "/profile/help/prompts" shows prompts only.
    for (const auto& [location, pattern, topic, type] :
         {std::tuple{u"/profile/help?topic=office"_s, u"/profile/help"_s,
                     std::optional<HelpTopic>(HelpTopic::office), HelpHubPage::TypeFilter::all},
          std::tuple{u"/profile/help?topic=Office"_s, u"/profile/help"_s,
                     std::optional<HelpTopic>(), HelpHubPage::TypeFilter::all},
          std::tuple{u"/profile/help/prompts"_s, u"/profile/help/prompts"_s,
                     std::optional<HelpTopic>(), HelpHubPage::TypeFilter::prompts},
          std::tuple{u"/profile/help/howtos"_s, u"/profile/help/howtos"_s,
                     std::optional<HelpTopic>(), HelpHubPage::TypeFilter::howTos}}) {
        std::unique_ptr<QWidget> page = build(location, pattern);
        auto* hub = page ? page->findChild<HelpHubPage*>() : nullptr;
        if (!hub) {
            hub = qobject_cast<HelpHubPage*>(page.get());
        }
        QVERIFY2(hub, qPrintable(location));
        QCOMPARE(hub->topic(), topic);
        QCOMPARE(hub->typeFilter(), type);
    }

    std::unique_ptr<QWidget> switching = build(u"/switching"_s, u"/switching"_s, 42);
    QCOMPARE(argumentOf(switching.get(), u"membership"_s), std::optional<QString>());
}

void TestRouteTablePages::formAndDetailRoutesPassTheirExtras_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("extra"); // 0: none, 1: the route's object, 2: another object
    QTest::addColumn<std::optional<QString>>("expected");
    const std::optional<QString> none;
    const QString ad = u"/ads/:platform/:campaignId"_s;
    QTest::newRow("ad detail with its campaign's figures")
        << ad << u"metrics"_s << 1 << std::optional<QString>(u"c7"_s);
    QTest::newRow("typed ad detail has no figures") << ad << u"metrics"_s << 0 << none;
    QTest::newRow("ad detail with another object") << ad << u"metrics"_s << 2 << none;
    for (const char* channel : {"whatsapp", "email", "sms", "voice"}) {
        const QString form = u"/configurations/"_s + QLatin1String(channel) + u"-templates/edit"_s;
        QTest::addRow("%s form with its template", channel)
            << form << u"template"_s << 1 << std::optional<QString>(u"t9"_s);
        QTest::addRow("%s form for a new template", channel) << form << u"template"_s << 0 << none;
        QTest::addRow("%s form with another object", channel) << form << u"template"_s << 2 << none;
    }
}

void TestRouteTablePages::formAndDetailRoutesPassTheirExtras()
{
    QFETCH(QString, pattern);
    QFETCH(QString, argument);
    QFETCH(int, extra);
    QFETCH(std::optional<QString>, expected);
    std::any object;
    if (extra == 2) {
        object = u"c7"_s;
    } else if (extra == 1 && argument == u"metrics"_s) {
        object = AdCampaignMetrics::fromJson(
            nlohmann::ordered_json{{"id", "c7"}, {"name", "Spring"}}, u"meta"_s);
    } else if (extra == 1) {
        object = MessageTemplate::fromJson(
            nlohmann::ordered_json{{"id", "t9"}, {"templateName", "welcome"}});
    }
    std::unique_ptr<QWidget> page = build(sampleLocation(pattern), pattern, object);
    QVERIFY(page);
    QCOMPARE(argumentOf(page.get(), argument), expected);
}

void TestRouteTablePages::researchInterviewReadsItsExtra_data()
{
    QTest::addColumn<QVariant>("extra"); // invalid: no extra
    QTest::addColumn<QString>("stepId");
    QTest::addColumn<QString>("substepId");
    QTest::addColumn<QString>("returnTo");
    QTest::newRow("no extra") << QVariant() << u"research"_s << u"personal_background"_s
                              << u"/onboarding/walker"_s;
    QTest::newRow("all given") << QVariant(QVariantMap{{u"stepId"_s, u"goals"_s},
                                                       {u"substepId"_s, u"first"_s},
                                                       {u"returnTo"_s, u"/dashboard"_s}})
                               << u"goals"_s << u"first"_s << u"/dashboard"_s;
    QTest::newRow("values that are not text")
        << QVariant(QVariantMap{{u"stepId"_s, 3}, {u"returnTo"_s, true}}) << u"research"_s
        << u"personal_background"_s << u"/onboarding/walker"_s;
    QTest::newRow("not a map") << QVariant(u"goals"_s) << u"research"_s << u"personal_background"_s
                               << u"/onboarding/walker"_s;
}

void TestRouteTablePages::researchInterviewReadsItsExtra()
{
    QFETCH(QVariant, extra);
    QFETCH(QString, stepId);
    QFETCH(QString, substepId);
    QFETCH(QString, returnTo);
    std::any object;
    if (extra.typeId() == QMetaType::QVariantMap) {
        object = extra.toMap();
    } else if (extra.isValid()) {
        object = extra.toString();
    }
    const QString pattern = u"/onboarding/research/interview"_s;
    std::unique_ptr<QWidget> page = build(pattern, pattern, object);
    QCOMPARE(argumentOf(page.get(), u"stepId"_s), std::optional<QString>(stepId));
    QCOMPARE(argumentOf(page.get(), u"substepId"_s), std::optional<QString>(substepId));
    QCOMPARE(argumentOf(page.get(), u"returnTo"_s), std::optional<QString>(returnTo));
}

void TestRouteTablePages::missingStudioArtifact_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("message");
    QTest::newRow("deck") << u"/documents/deck/:fileId/editor"_s
                          << u"Couldn't open this presentation. Go back and try again."_s;
    QTest::newRow("magazine") << u"/documents/magazine/:fileId/editor"_s
                              << u"Couldn't open this issue. Go back and try again."_s;
    QTest::newRow("image") << u"/documents/image/:fileId/editor"_s
                           << u"Couldn't open this image. Go back and try again."_s;
    QTest::newRow("video compose") << u"/documents/video/:fileId/compose"_s
                                   << u"Couldn't open this video. Go back and try again."_s;
    QTest::newRow("video scenes") << u"/documents/video/:fileId/scenes"_s
                                  << u"Couldn't open this video. Go back and try again."_s;
}

void TestRouteTablePages::missingStudioArtifact()
{
    QFETCH(QString, pattern);
    QFETCH(QString, message);
    // A typed location carries no extra; an object of another class is no artifact either.
    for (const std::any& extra : {std::any(), std::any(u"f1"_s)}) {
        std::unique_ptr<QWidget> page = build(sampleLocation(pattern), pattern, extra);
        QVERIFY(page);
        QCOMPARE(page->objectName(), u"StudioMissingArtifactPage"_s);
        auto* missing = qobject_cast<StudioMissingArtifactPage*>(page.get());
        QVERIFY(missing);
        QCOMPARE(missing->message(), message);
    }
}

void TestRouteTablePages::placeholderShowsItsArguments()
{
    // Without the app's holders the ads page stands in for itself.
    std::unique_ptr<QWidget> page = build(u"/ads?provider=gmail&health=ok"_s, u"/ads"_s, 1);
    PlaceholderPage* placeholder = placeholderIn(page.get());
    QVERIFY(placeholder);
    QStringList shown;
    for (QWidget* child : placeholder->findChildren<QWidget*>()) {
        if (child->objectName().startsWith(u"PlaceholderArgument_"_s)) {
            shown.append(child->accessibleName());
        }
    }
    // The route's stand-in takes no query arguments of its own: the extra object alone.
    QCOMPARE(shown, (QStringList{u"extra: given"_s}));
    QCOMPARE(placeholder->findChild<QWidget*>(u"PlaceholderPattern"_s)->accessibleName(),
             u"Route /ads"_s);
}

void TestRouteTablePages::unifiedHomeByLayout_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("inBand");
    QTest::addColumn<std::optional<QString>>("conversationId");
    QTest::addColumn<std::optional<QString>>("from");
    using V = std::optional<QString>;
    const QString withConversation = u"/unified-home?conversationId=c1&from=inbox"_s;
    // The desktop home takes no arguments of the route.
    QTest::newRow("desktop home") << u"/unified-home"_s << 840.0 << u"DesktopHomePage"_s << true
                                  << V(u"<no placeholder page>"_s) << V(u"<no placeholder page>"_s);
    QTest::newRow("desktop conversation")
        << withConversation << 840.0 << u"ConversationDetailPage"_s << true << V(u"c1"_s)
        << V(u"inbox"_s);
    QTest::newRow("narrow home") << u"/unified-home"_s << 839.0 << u"UnifiedHomePage"_s << false
                                 << V() << V();
    QTest::newRow("narrow conversation") << withConversation << 600.0 << u"UnifiedHomePage"_s
                                         << false << V(u"c1"_s) << V(u"inbox"_s);
}

void TestRouteTablePages::unifiedHomeByLayout()
{
    QFETCH(QString, location);
    QFETCH(double, width);
    QFETCH(QString, title);
    QFETCH(bool, inBand);
    QFETCH(std::optional<QString>, conversationId);
    QFETCH(std::optional<QString>, from);
    std::unique_ptr<QWidget> page = build(location, u"/unified-home"_s, {}, width);
    QVERIFY(page);
    QCOMPARE(qobject_cast<PageWidthBand*>(page.get()) != nullptr, inBand);
    if (auto* home = qobject_cast<UnifiedHomePage*>(page.get())) {
        QCOMPARE(u"UnifiedHomePage"_s, title);
        QCOMPARE(home->conversationId(), conversationId);
        QCOMPARE(home->from(), from);
        return;
    }
    if (PlaceholderPage* placeholder = placeholderIn(page.get())) {
        QCOMPARE(placeholder->title(), title);
    } else {
        QVERIFY2(RouteTableTest::showsPageOfClass(page.get(), title), qPrintable(title));
    }
    QCOMPARE(argumentOf(page.get(), u"conversationId"_s), conversationId);
    QCOMPARE(argumentOf(page.get(), u"from"_s), from);
}

void TestRouteTablePages::teamSelectorByFetch_data()
{
    QTest::addColumn<int>("reply"); // 0 none, 1 member without workspace, 2 owner, 3 failure
    QTest::addColumn<bool>("selector");
    QTest::newRow("no session context goes home") << 0 << false;
    QTest::newRow("user without workspace picks a team") << 1 << true;
    QTest::newRow("owner goes home") << 2 << false;
    QTest::newRow("failed fetch goes home") << 3 << false;
}

void TestRouteTablePages::teamSelectorByFetch()
{
    QFETCH(int, reply);
    QFETCH(bool, selector);
    int wentHome = 0;
    auto fetch = [reply]() -> QCoro::Task<std::optional<SessionContext>> {
        if (reply == 3) {
            throw std::runtime_error("offline");
        }
        if (reply == 0) {
            co_return std::nullopt;
        }
        co_return SessionContext::fromJson(nlohmann::ordered_json{{"hasOwnWorkspace", reply == 2}});
    };
    auto page = std::make_unique<TeamSelectorRoutePage>(
        stateFor(u"/team-selector"_s, u"/team-selector"_s), fetch, [&wentHome] { ++wentHome; });
    if (selector) {
        QTRY_VERIFY_WITH_TIMEOUT(page->selector(), 1000);
        QVERIFY(qobject_cast<TeamSelectorPage*>(page->selector()));
        QCOMPARE(wentHome, 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(wentHome, 1, 1000);
        QVERIFY(!page->selector());
        QVERIFY(page->findChild<QWidget*>(u"TeamSelectorProgress"_s)->isVisibleTo(page.get()));
    }
}

void TestRouteTablePages::teamSelectorLeftBeforeTheFrame()
{
    int wentHome = 0;
    auto fetch = []() -> QCoro::Task<std::optional<SessionContext>> { co_return std::nullopt; };
    auto page = std::make_unique<TeamSelectorRoutePage>(
        stateFor(u"/team-selector"_s, u"/team-selector"_s), fetch, [&wentHome] { ++wentHome; });
    page.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(wentHome, 0);
}

void TestRouteTablePages::placeholderGallery_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("dark");
    QTest::newRow("account light") << u"/your-activity/x/u1?post=p3"_s
                                   << u"/your-activity/:platform/:platformUserId"_s << false;
    QTest::newRow("account dark") << u"/your-activity/x/u1?post=p3"_s
                                  << u"/your-activity/:platform/:platformUserId"_s << true;
    QTest::newRow("automation light") << u"/automation"_s << u"/automation"_s << false;
    QTest::newRow("missing video dark")
        << u"/documents/video/f1/scenes"_s << u"/documents/video/:fileId/scenes"_s << true;
}

void TestRouteTablePages::placeholderGallery()
{
    QFETCH(QString, location);
    QFETCH(QString, pattern);
    QFETCH(bool, dark);
    AppFonts::ensureLoaded();
    std::unique_ptr<QWidget> page = build(location, pattern);
    QVERIFY(page);
    AppTheme::setScopeTheme(page.get(), dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, AppTheme::bg(page.get()));
    page->setPalette(palette);
    const QString name =
        u"route_placeholder_"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    const QString path = Screenshot::save(page.get(), name, QSize(900, 560));
    QVERIFY(QFileInfo(path).size() > 0);
}

KELD_TEST(TestRouteTablePages);
#include "tst_route_table_pages.moc"
