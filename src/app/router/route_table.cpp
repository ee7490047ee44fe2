#include "app/router/route_table.h"

#include "app/router/route_table_parts.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QHash>
#include <QStringList>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// The 133 entries of the shell route in matching order (a literal segment wins over a parameter
// only when its route comes first: "/contacts/new" before "/contacts/:id").
constexpr std::array<const char16_t*, 133> kShellOrder{u"/home",
                                                       u"/dashboard",
                                                       u"/scope",
                                                       u"/insight/:layoutId",
                                                       u"/cameras",
                                                       u"/farm/shed/:shedId",
                                                       u"/restaurant/zone/:zoneId",
                                                       u"/retail/zone/:zoneId",
                                                       u"/ccc",
                                                       u"/onboarding",
                                                       u"/onboarding/summary",
                                                       u"/onboarding/qa-test",
                                                       u"/updates",
                                                       u"/updates/:id",
                                                       u"/reviews",
                                                       u"/reviews/:provider/:reviewId",
                                                       u"/office",
                                                       u"/tasks",
                                                       u"/tasks/:id",
                                                       u"/team",
                                                       u"/calendar",
                                                       u"/content",
                                                       u"/conversation/:id",
                                                       u"/profile",
                                                       u"/profile/research-context",
                                                       u"/profile/playbooks",
                                                       u"/profile/playbooks/library",
                                                       u"/profile/playbooks/library/:tag",
                                                       u"/profile/brand-kit",
                                                       u"/profile/what-i-make",
                                                       u"/profile/help",
                                                       u"/profile/help/prompts",
                                                       u"/profile/help/howtos",
                                                       u"/profile/memory",
                                                       u"/profile/operates-subjects",
                                                       u"/profile/competitors",
                                                       u"/profile/track/:type",
                                                       u"/profile/track/:type/add",
                                                       u"/profile/instructions/:key",
                                                       u"/profile/relevance",
                                                       u"/ads",
                                                       u"/analytics",
                                                       u"/audit",
                                                       u"/mentions",
                                                       u"/mentions/current",
                                                       u"/mentions/reports/:reportId",
                                                       u"/audit/:reportId",
                                                       u"/automation",
                                                       u"/settings",
                                                       u"/delete-account",
                                                       u"/notes",
                                                       u"/notes/:id",
                                                       u"/documents",
                                                       u"/decisions",
                                                       u"/decisions/:id",
                                                       u"/decisions/:id/edit",
                                                       u"/goals",
                                                       u"/goals/library",
                                                       u"/goals/:id",
                                                       u"/setup-hub",
                                                       u"/reports",
                                                       u"/reports/by-subject",
                                                       u"/reports/by-goal",
                                                       u"/reports/mentions",
                                                       u"/reports/social",
                                                       u"/reports/special",
                                                       u"/reports/:reportId",
                                                       u"/strategies",
                                                       u"/strategies/:id",
                                                       u"/routines",
                                                       u"/routines/library",
                                                       u"/sequences",
                                                       u"/sequences/library",
                                                       u"/sequences/library/:tag",
                                                       u"/sequences/:id",
                                                       u"/projects",
                                                       u"/projects/:id",
                                                       u"/configurations/whatsapp-templates",
                                                       u"/configurations/whatsapp-templates/edit",
                                                       u"/configurations/email-templates",
                                                       u"/configurations/email-templates/edit",
                                                       u"/configurations/sms-templates",
                                                       u"/configurations/sms-templates/edit",
                                                       u"/configurations/voice-templates",
                                                       u"/configurations/voice-templates/edit",
                                                       u"/pipeline",
                                                       u"/subjects",
                                                       u"/input-streams",
                                                       u"/digests",
                                                       u"/digest/latest",
                                                       u"/digest/:id",
                                                       u"/approvals",
                                                       u"/amplify",
                                                       u"/notifications",
                                                       u"/_dev/onboarding-lab",
                                                       u"/_dev/watch-plan",
                                                       u"/_dev/connection-plan",
                                                       u"/_dev/plan-sheets",
                                                       u"/_dev/review-plan",
                                                       u"/_dev/rules-plan",
                                                       u"/_dev/brand-kit",
                                                       u"/_dev/strategy-card",
                                                       u"/pending-action/:id",
                                                       u"/broadcast/activity",
                                                       u"/broadcast/notifications",
                                                       u"/pending-actions",
                                                       u"/broadcast/saga/:sagaId",
                                                       u"/broadcast/:broadcastId",
                                                       u"/your-activity",
                                                       u"/your-activity/:platform/:platformUserId",
                                                       u"/messaging",
                                                       u"/emails",
                                                       u"/emails/:threadKey",
                                                       u"/messaging/:conversationId",
                                                       u"/chat",
                                                       u"/associates",
                                                       u"/my-leaders",
                                                       u"/my-keld-card",
                                                       u"/quobel-card",
                                                       u"/my-supporters",
                                                       u"/contacts",
                                                       u"/contact-lists/new",
                                                       u"/contact-lists/:id",
                                                       u"/contacts/new",
                                                       u"/contacts/:id",
                                                       u"/contacts/:id/edit",
                                                       u"/debug/fcm",
                                                       u"/team-selector",
                                                       u"/team-member-home",
                                                       u"/supporter-home",
                                                       u"/chat-home",
                                                       u"/switching",
                                                       u"/unified-home"};

} // namespace

namespace RouteTable {

std::vector<RouteEntry> outsideShellRoutes()
{
    return RouteTableParts::fixedOutsideShellRoutes();
}

std::vector<RouteEntry> studioEditorRoutes()
{
    return RouteTableParts::studioEditorRoutes();
}

std::vector<RouteEntry> onboardingOutsideShellRoutes()
{
    return RouteTableParts::onboardingOutsideShellRoutes();
}

std::vector<RouteEntry> shellRoutes()
{
    QHash<QString, RouteEntry> byPath;
    for (auto part : {RouteTableParts::homeShellRoutes, RouteTableParts::profileShellRoutes,
                      RouteTableParts::peopleShellRoutes, RouteTableParts::shellAliasRoutes,
                      RouteTableParts::devShellRoutes}) {
        for (RouteEntry& entry : part()) {
            const QString path = entry.path;
            byPath.insert(path, std::move(entry));
        }
    }

    std::vector<RouteEntry> routes;
    routes.reserve(kShellOrder.size());
    for (const char16_t* path : kShellOrder) {
        auto it = byPath.find(QString::fromUtf16(path));
        if (it == byPath.end()) {
            consolePrint(lcUi(),
                         u"[RouteTable] ⚠️ No shell row for "_s + QString::fromUtf16(path));
            continue;
        }
        routes.push_back(std::move(*it));
        byPath.erase(it);
    }
    if (!byPath.isEmpty()) {
        QStringList unplaced = byPath.keys();
        unplaced.sort();
        consolePrint(lcUi(), u"[RouteTable] ⚠️ Shell rows without a place: "_s +
                                 unplaced.join(u", "_s));
    }
    return routes;
}

} // namespace RouteTable
