#include "theme/ui/shell/shell_menu_data.h"

#include "data/demo_camera_source.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/diagnostics/diagnostics_actions.h"
#include "state/team_context_view_model.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_progress_dialog.h"
#include "theme/ui/shell/desktop_context_status_dot.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"

#include <QWidget>

#include <memory>

namespace {

MenuItem entry(const char* label, const char* route, const char* icon,
               std::optional<QString> countKey = std::nullopt,
               std::optional<QString> permissionKey = std::nullopt)
{
    MenuItem item{QString::fromUtf8(label), QString::fromUtf8(route), menuIconAsset(icon)};
    item.countKey = std::move(countKey);
    item.permissionKey = std::move(permissionKey);
    return item;
}

QString key(const char* text)
{
    return QString::fromLatin1(text);
}

const QList<MenuSection>& commandCenterSections()
{
    static const QList<MenuSection> sections{
        {QStringLiteral("INBOX"),
         {
             entry("Notifications", "/notifications", "notification.svg",
                   key("notificationsUnread")),
             entry("Awaiting your approval", "/approvals", "post.svg", key("broadcastsPending")),
             entry("Requests to amplify", "/amplify", "post.svg", key("amplifyRequests")),
             entry("Important Developments", "/updates", "updates.svg"),
             entry("System Alerts", "/settings/accounts", "notification.svg", key("systemAlerts")),
         }},
        {QStringLiteral("OFFICE"),
         {
             entry("Tasks", "/tasks", "tasks.svg", key("tasks"), key("task_view")),
             entry("Calendar", "/calendar", "calendar.svg", std::nullopt, key("calendar_view")),
             entry("Notes", "/notes", "notes.svg", key("notes"), key("notes_management")),
             entry("Documents", "/documents", "documents.svg", key("documents"),
                   key("files_management")),
         }},
        {QStringLiteral("REPORTS ON"),
         {
             entry("Subjects I'm Tracking", "/reports/by-subject", "audit.svg"),
             entry("Goals we are pursuing", "/reports/by-goal", "target.svg"),
             entry("Your digital Mentions", "/reports/mentions", "mentions.svg", std::nullopt,
                   key("analytics_access")),
             entry("Your Social Media", "/reports/social", "social-media.svg", std::nullopt,
                   key("analytics_access")),
         }},
        {QStringLiteral("UPDATES"),
         {
             entry("SM Activity", "/your-activity", "activity.svg"),
             entry("Messaging", "/messaging", "messaging.svg"),
             entry("Emails", "/emails", "email.svg", std::nullopt, key("messaging_view")),
             entry("Reviews", "/reviews", "star.svg", std::nullopt, key("reviews_view")),
             entry("Ads", "/ads", "campaign.svg", std::nullopt, key("ads_view")),
             entry("Cloud Spend", "/insight/cloud.detail", "cloud.svg", std::nullopt,
                   key("analytics_access")),
         }},
        {QStringLiteral("ANALYTICS"),
         {
             entry("My Broadcasts", "/broadcast/activity", "post.svg"),
             entry("Your SM Analytics", "/analytics", "analytics.svg", std::nullopt,
                   key("analytics_access")),
             entry("Campaigns", "/analytics/campaigns", "policy.svg", std::nullopt,
                   key("analytics_access")),
         }},
        {QStringLiteral("PEOPLE"),
         {
             entry("Team", "/team", "team.svg", key("team"), key("team_view")),
             entry("Contacts", "/contacts", "contacts.svg", key("contacts"), key("contacts_view")),
             entry("Pipeline", "/pipeline", "target.svg", std::nullopt, key("contacts_view")),
             entry("Supporters", "/my-supporters", "supporter.svg", key("supporters"),
                   key("supporters_view")),
             entry("Leaders", "/my-leaders", "crown.svg", key("leaders"),
                   key("leader_support_view")),
             entry("My Keld Card", "/my-keld-card", "qr_code.svg", std::nullopt,
                   key("leader_support_view")),
         }},
    };
    return sections;
}

std::optional<bool> hasDemoCameras(const MenuContext& context)
{
    const TeamContextViewModel* team = context.navigation.teamContext;
    return DemoCameraSource(team ? team->activePersonaLayoutId() : std::nullopt).hasFeeds();
}

// "WHAT I AM TRACKING" without the caller's entries.
const QList<MenuItem>& trackingItems()
{
    static const QList<MenuItem> items = [] {
        MenuItem cameras = entry("Cameras", "/cameras", "target.svg");
        cameras.visibleWhen = hasDemoCameras;
        MenuItem screen = entry("Your Screen", "/settings/screen-awareness", "screen.svg");
        screen.trailing = [] { return new DesktopContextStatusDot; };
        screen.visibleWhen = [](const MenuContext&) { return std::optional<bool>(false); };
        return QList<MenuItem>{
            entry("What you run", "/profile/operates-subjects", "target.svg",
                  key("operatesSubjects")),
            entry("Competitors", "/profile/competitors", "people.svg", key("competitors"),
                  key("social_media_view")),
            cameras,
            screen,
        };
    }();
    return items;
}

const QList<MenuSection>& setupSectionsBefore()
{
    static const QList<MenuSection> sections{
        {QStringLiteral("WHAT I KNOW ABOUT YOU"),
         {
             entry("About You", "/profile/research-context", "personalized.svg", std::nullopt,
                   key("research_view")),
             entry("Playbooks", "/profile/playbooks", "notes.svg", key("playbooks"),
                   key("playbook_view")),
             entry("Memory", "/profile/memory", "notes.svg", std::nullopt, key("memory_view")),
             entry("Connected Accounts", "/settings/accounts", "account.svg"),
         }},
        {QStringLiteral("WHAT I MAKE"),
         {
             entry("What I can make", "/profile/what-i-make", "magic.svg", std::nullopt,
                   key("skill_usage")),
         }},
        {QStringLiteral("WHAT MATTERS TO YOU"),
         {
             entry("Goals", "/goals", "target.svg", key("goals"), key("goals_view")),
             entry("Decisions", "/decisions", "automated.svg", key("decisions"),
                   key("mandates_view")),
         }},
        {QStringLiteral("WHAT I AM DOING FOR YOU"),
         {
             entry("Scheduled check-ins", "/routines", "calendar.svg", key("routines")),
             entry("Follow-up plans", "/sequences", "automated.svg", key("sequences")),
             entry("Projects", "/projects", "folder.svg", key("projects")),
         }},
    };
    return sections;
}

const QList<MenuSection>& setupSectionsAfter()
{
    static const QList<MenuSection> sections{
        {QStringLiteral("YOUR CONFIGURATIONS"),
         {
             entry("Brand Kit", "/profile/brand-kit", "business.svg", std::nullopt,
                   key("brand_kit_view")),
             entry("WhatsApp Templates", "/configurations/whatsapp-templates", "messaging.svg",
                   std::nullopt, key("messaging_view")),
             entry("Email Templates", "/configurations/email-templates", "email.svg", std::nullopt,
                   key("messaging_view")),
             entry("SMS Templates", "/configurations/sms-templates", "messaging.svg", std::nullopt,
                   key("messaging_view")),
             entry("Voice Templates", "/configurations/voice-templates", "mic.svg", std::nullopt,
                   key("messaging_view")),
         }},
        {QStringLiteral("A FEW TIPS FOR YOU"),
         {
             entry("Prompts", "/profile/help/prompts", "magic.svg"),
             entry("How-tos", "/profile/help/howtos", "faq.svg"),
         }},
        {QStringLiteral("ARCHIVED"),
         {
             entry("Relevance", "/profile/instructions/relevancePrompt", "magic.svg", std::nullopt,
                   key("prompts_view")),
             entry("Tweet", "/profile/instructions/tweetCreationPrompt", "x.svg", std::nullopt,
                   key("content_management")),
             entry("LinkedIn", "/profile/instructions/linkedinPostCreationPrompt", "linkedin.svg",
                   std::nullopt, key("content_management")),
             entry("Poster", "/profile/instructions/posterCreationPrompt", "media.svg",
                   std::nullopt, key("content_management")),
             entry("Video", "/profile/instructions/videoCreationPrompt", "play.svg", std::nullopt,
                   key("content_management")),
             entry("Meme", "/profile/instructions/memeCreationPrompt", "special.svg", std::nullopt,
                   key("content_management")),
         }},
    };
    return sections;
}

// Open until the upload closes it; `ended` hears of its end, whoever closed it.
QCoro::Task<void> showUploadProgress(QPointer<QWidget> host,
                                     std::shared_ptr<QPointer<QWidget>> content,
                                     std::shared_ptr<std::function<void()>> ended)
{
    if (!host) {
        co_return;
    }
    std::function<QWidget*()> builder = [content]() -> QWidget* {
        QWidget* column = ElegantDialogSurface::makeColumn(
            {ElegantDialogSurface::makeMessage(QStringLiteral("Uploading logs…")),
             ElegantDialogSurface::makeBody(QStringLiteral("Tap back to cancel"))},
            {8});
        *content = column;
        return column;
    };
    co_await showElegantProgressDialogValue(host, std::move(builder));
    if (*ended) {
        (*ended)();
    }
}

// The log upload with its progress dialog over the window of the control that asked.
void uploadLogs(const MenuContext& context)
{
    QPointer<QWidget> host = context.widget;
    auto content = std::make_shared<QPointer<QWidget>>();
    auto dialogEnded = std::make_shared<std::function<void()>>();

    DiagnosticsActions::UploadScreen screen;
    screen.isMounted = [host] { return !host.isNull(); };
    screen.showProgress = [host, content, dialogEnded](std::function<void()> closedByUser) {
        *dialogEnded = std::move(closedByUser);
        AsyncErrors::detach(showUploadProgress(host, content, dialogEnded));
    };
    screen.closeProgress = [content] {
        if (*content) {
            closeElegantProgressDialog(*content);
        }
    };
    AsyncErrors::detach(DiagnosticsActions::handleUploadLogs(std::move(screen)));
}

} // namespace

QString menuIconAsset(const char* name)
{
    return QStringLiteral("assets/icons/") + QString::fromLatin1(name);
}

QList<MenuSection> commandCenterMenuSections()
{
    return commandCenterSections();
}

QList<MenuSection> setupMenuSections(const QList<MenuItem>& trackedSources)
{
    QList<MenuSection> sections = setupSectionsBefore();
    sections.append(
        MenuSection{QStringLiteral("WHAT I AM TRACKING"), trackingItems() + trackedSources});
    sections.append(setupSectionsAfter());
    return sections;
}

QList<MenuSection> settingsMenuSections()
{
    return settingsMenuSections(ServiceLocator::instance().authService().currentUser());
}

QList<MenuSection> settingsMenuSections(const std::optional<User>& user)
{
    static const MenuSection account{
        QStringLiteral("ACCOUNT"),
        {
            entry("Update Password", "/settings/privacy", "password.svg"),
            entry("Notification settings", "/settings/notifications", "notification.svg"),
            entry("AI and your data", "/settings/ai-and-your-data", "privacy.svg"),
        }};
    static const MenuSection system{QStringLiteral("SYSTEM"),
                                    {entry("Theme", "/settings/theme", "settings.svg")}};
    static const MenuSection support{QStringLiteral("SUPPORT"),
                                     {entry("Contact us", "/settings/contact", "help.svg")}};

    MenuSection diagnostics{QStringLiteral("DIAGNOSTICS"), {}};
    if (isMenuAdministrator(user)) {
        MenuItem upload = entry("Upload Logs", "/settings/diagnostics/upload-logs", "export.svg");
        upload.onTap = uploadLogs;
        diagnostics.items.append(upload);
    }
    diagnostics.items.append(entry("Copy IDs", "/settings/diagnostics/copy", "version.svg"));
    return {account, diagnostics, system, support};
}

bool isMenuAdministrator(const std::optional<User>& user)
{
    if (!user || !user->role()) {
        return false;
    }
    const QString role = user->role()->toUpper();
    return role == QLatin1String("ADMIN") || role == QLatin1String("DEBUG");
}
