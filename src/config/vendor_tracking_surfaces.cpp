#include "config/vendor_tracking_surfaces.h"

#include <QHash>

namespace {

using Surfaces = QList<TrackingSurface>;

Surfaces vendorSurfaces(std::initializer_list<TrackingSurface> surfaces)
{
    return Surfaces(surfaces);
}

// By product or provider key; the Google calendar and contacts share the Microsoft lists.
const QHash<QString, Surfaces>& vendorSurfaceTable()
{
    static const QHash<QString, Surfaces> table = [] {
        QHash<QString, Surfaces> t;
        t.insert(
            QStringLiteral("zoho_books"),
            vendorSurfaces({
                {QStringLiteral("invoices"), QStringLiteral("Invoices"),
                 QStringLiteral("New invoices raised, payments collected, overdue alerts."), true},
                {QStringLiteral("bills"), QStringLiteral("Bills"),
                 QStringLiteral("Vendor bills received, payment due reminders."), true},
                {QStringLiteral("expenses"), QStringLiteral("Expenses"),
                 QStringLiteral("Expense entries logged in Books."), false},
                {QStringLiteral("banking"), QStringLiteral("Banking"),
                 QStringLiteral("Bank-feed transactions and reconciliation."), false},
            }));
        t.insert(
            QStringLiteral("zoho_crm"),
            vendorSurfaces({
                {QStringLiteral("leads"), QStringLiteral("Leads"),
                 QStringLiteral("New leads + status changes (Qualified, Lost, etc.)."), true},
                {QStringLiteral("deals"), QStringLiteral("Deals"),
                 QStringLiteral("Stage changes, closed-won, closed-lost, deal-of-the-week."), true},
                {QStringLiteral("contacts"), QStringLiteral("Contacts"),
                 QStringLiteral("New contacts added, profile updates."), false},
            }));
        t.insert(QStringLiteral("zoho_desk"),
                 vendorSurfaces({
                     {QStringLiteral("tickets"), QStringLiteral("Tickets"),
                      QStringLiteral("New tickets, status changes, customer replies."), true},
                     {QStringLiteral("escalations"), QStringLiteral("Escalations"),
                      QStringLiteral("Tickets crossing SLA, customer complaints."), true},
                     {QStringLiteral("contacts"), QStringLiteral("Contacts"),
                      QStringLiteral("Customer profile changes."), false},
                 }));
        t.insert(QStringLiteral("zoho_people"),
                 vendorSurfaces({
                     {QStringLiteral("attendance"), QStringLiteral("Attendance"),
                      QStringLiteral("Daily check-ins, anomalies, missed punches."), true},
                     {QStringLiteral("leave"), QStringLiteral("Leave"),
                      QStringLiteral("New leave requests + approvals."), true},
                     {QStringLiteral("employees"), QStringLiteral("Employees"),
                      QStringLiteral("Joiners, leavers, role changes."), false},
                 }));
        t.insert(QStringLiteral("zoho_projects"),
                 vendorSurfaces({
                     {QStringLiteral("tasks"), QStringLiteral("Tasks"),
                      QStringLiteral("New tasks, status changes, deadline shifts."), true},
                     {QStringLiteral("milestones"), QStringLiteral("Milestones"),
                      QStringLiteral("Milestone hits and misses."), true},
                     {QStringLiteral("projects"), QStringLiteral("Projects"),
                      QStringLiteral("New projects, completions."), false},
                 }));
        t.insert(QStringLiteral("zoho_inventory"),
                 vendorSurfaces({
                     {QStringLiteral("salesorders"), QStringLiteral("Sales orders"),
                      QStringLiteral("New orders + fulfillment progress."), true},
                     {QStringLiteral("purchaseorders"), QStringLiteral("Purchase orders"),
                      QStringLiteral("New POs + receipt confirmations."), true},
                     {QStringLiteral("items"), QStringLiteral("Items"),
                      QStringLiteral("Stock level changes, low-stock alerts."), false},
                     {QStringLiteral("contacts"), QStringLiteral("Contacts"),
                      QStringLiteral("Customer + vendor profile changes."), false},
                 }));
        t.insert(QStringLiteral("razorpay"),
                 vendorSurfaces({
                     {QStringLiteral("payments"), QStringLiteral("Payments"),
                      QStringLiteral("Successful payments collected."), true},
                     {QStringLiteral("refunds"), QStringLiteral("Refunds"),
                      QStringLiteral("Refunds processed."), true},
                     {QStringLiteral("disputes"), QStringLiteral("Disputes"),
                      QStringLiteral("Chargebacks and customer disputes."), true},
                     {QStringLiteral("settlements"), QStringLiteral("Settlements"),
                      QStringLiteral("Daily payouts to your bank."), false},
                 }));
        t.insert(
            QStringLiteral("microsoft_outlook"),
            vendorSurfaces({
                {QStringLiteral("inbox"), QStringLiteral("Inbox"),
                 QStringLiteral("New mail landing in your inbox."), true},
                {QStringLiteral("important"), QStringLiteral("Important"),
                 QStringLiteral("Mail flagged or marked important."), true},
                {QStringLiteral("awaiting_reply"), QStringLiteral("Awaiting reply"),
                 QStringLiteral("Mail you sent that has been read but not replied to."), false},
            }));
        t.insert(QStringLiteral("microsoft_calendar"),
                 vendorSurfaces({
                     {QStringLiteral("new_invites"), QStringLiteral("New invites"),
                      QStringLiteral("Meeting invitations sent to you."), true},
                     {QStringLiteral("conflicts"), QStringLiteral("Conflicts"),
                      QStringLiteral("New events that overlap an existing one."), true},
                     {QStringLiteral("starting_soon"), QStringLiteral("Starting soon"),
                      QStringLiteral("Events in the next 24 hours."), false},
                 }));
        t.insert(QStringLiteral("microsoft_onedrive"),
                 vendorSurfaces({
                     {QStringLiteral("shared_with_me"), QStringLiteral("Shared with me"),
                      QStringLiteral("Files others shared into your OneDrive."), true},
                     {QStringLiteral("recent_changes"), QStringLiteral("Recent changes"),
                      QStringLiteral("Edits to files you own or follow."), false},
                 }));
        t.insert(QStringLiteral("microsoft_contacts"),
                 vendorSurfaces({
                     {QStringLiteral("new_contacts"), QStringLiteral("New contacts"),
                      QStringLiteral("People added to your contacts."), true},
                 }));
        t.insert(
            QStringLiteral("google_workspace_gmail"),
            vendorSurfaces({
                {QStringLiteral("inbox"), QStringLiteral("Inbox"),
                 QStringLiteral("New mail landing in your inbox."), true},
                {QStringLiteral("important"), QStringLiteral("Important"),
                 QStringLiteral("Mail starred or marked important."), true},
                {QStringLiteral("awaiting_reply"), QStringLiteral("Awaiting reply"),
                 QStringLiteral("Mail you sent that has been read but not replied to."), false},
            }));
        t.insert(QStringLiteral("google_workspace_drive"),
                 vendorSurfaces({
                     {QStringLiteral("shared_with_me"), QStringLiteral("Shared with me"),
                      QStringLiteral("Files others shared into your Drive."), true},
                     {QStringLiteral("recent_changes"), QStringLiteral("Recent changes"),
                      QStringLiteral("Edits to files you own or follow."), false},
                 }));
        t.insert(QStringLiteral("google_business_profile"),
                 vendorSurfaces({
                     {QStringLiteral("reviews"), QStringLiteral("Reviews"),
                      QStringLiteral("New customer reviews on your Google listing."), true},
                     {QStringLiteral("questions"), QStringLiteral("Questions"),
                      QStringLiteral("Customer questions and answers."), true},
                     {QStringLiteral("photos"), QStringLiteral("Photos"),
                      QStringLiteral("New customer photos posted to your listing."), false},
                 }));
        t.insert(
            QStringLiteral("twitter"),
            vendorSurfaces({
                {QStringLiteral("mentions"), QStringLiteral("Mentions"),
                 QStringLiteral("Tweets that mention you (replies, quotes, @-mentions)."), true},
                {QStringLiteral("dms"), QStringLiteral("Direct messages"),
                 QStringLiteral("New DMs."), true},
                {QStringLiteral("new_followers"), QStringLiteral("New followers"),
                 QStringLiteral("People who started following you."), false},
            }));
        t.insert(QStringLiteral("linkedin"),
                 vendorSurfaces({
                     {QStringLiteral("mentions"), QStringLiteral("Mentions"),
                      QStringLiteral("Posts and comments that tag you."), true},
                     {QStringLiteral("dms"), QStringLiteral("Direct messages"),
                      QStringLiteral("New DMs."), true},
                     {QStringLiteral("connection_requests"), QStringLiteral("Connection requests"),
                      QStringLiteral("New connection invitations."), false},
                 }));
        t.insert(QStringLiteral("hubspot"),
                 vendorSurfaces({
                     {QStringLiteral("contacts"), QStringLiteral("Contacts"),
                      QStringLiteral("New contacts added, profile updates."), true},
                     {QStringLiteral("deals"), QStringLiteral("Deals"),
                      QStringLiteral("Stage changes, closed-won, closed-lost."), true},
                     {QStringLiteral("conversations"), QStringLiteral("Conversations"),
                      QStringLiteral("New messages in your shared inbox."), true},
                 }));
        t.insert(QStringLiteral("mailchimp"),
                 vendorSurfaces({
                     {QStringLiteral("subscribes"), QStringLiteral("Subscribes"),
                      QStringLiteral("People joining your audience."), true},
                     {QStringLiteral("unsubscribes"), QStringLiteral("Unsubscribes"),
                      QStringLiteral("People leaving your audience."), true},
                     {QStringLiteral("campaigns"), QStringLiteral("Campaigns"),
                      QStringLiteral("Sends, opens, and clicks on your campaigns."), true},
                 }));
        t.insert(
            QStringLiteral("slack"),
            vendorSurfaces({
                {QStringLiteral("channels"), QStringLiteral("Channels"),
                 QStringLiteral("New messages posted in channels I have been added to."), true},
                {QStringLiteral("dms"), QStringLiteral("Direct messages"),
                 QStringLiteral("New DMs sent to the bot."), true},
                {QStringLiteral("mentions"), QStringLiteral("Mentions"),
                 QStringLiteral("Messages that @-mention the bot anywhere."), true},
            }));
        t.insert(QStringLiteral("telegram"),
                 vendorSurfaces({
                     {QStringLiteral("messages"), QStringLiteral("Messages"),
                      QStringLiteral("New messages sent to your bot in any chat."), true},
                     {QStringLiteral("commands"), QStringLiteral("Commands"),
                      QStringLiteral("Slash-commands sent to your bot (e.g. /start)."), false},
                 }));
        t.insert(QStringLiteral("twilio"),
                 vendorSurfaces({
                     {QStringLiteral("messages"), QStringLiteral("Text messages"),
                      QStringLiteral("Texts people send to your number."), true},
                 }));
        t.insert(QStringLiteral("mailgun"),
                 vendorSurfaces({
                     {QStringLiteral("inbound_mail"), QStringLiteral("Incoming mail"),
                      QStringLiteral("Email sent to your domain."), true},
                 }));
        t.insert(QStringLiteral("google_workspace_calendar"),
                 t.value(QStringLiteral("microsoft_calendar")));
        t.insert(QStringLiteral("google_workspace_contacts"),
                 t.value(QStringLiteral("microsoft_contacts")));
        return t;
    }();
    return table;
}

} // namespace

QList<TrackingSurface> trackingSurfacesFor(const std::optional<QString>& product,
                                           const QString& provider)
{
    const auto& table = vendorSurfaceTable();
    if (product && !product->isEmpty()) {
        if (const auto found = table.constFind(*product); found != table.cend()) {
            return *found;
        }
    }
    return table.value(provider);
}
