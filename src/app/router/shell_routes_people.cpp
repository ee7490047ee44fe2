#include "app/router/route_table_parts.h"

#include "app/router/builders/supporter_builders.h"
#include "app/router/builders/ads_builders.h"
#include "app/router/builders/decision_builders.h"
#include "app/router/builders/goal_builders.h"
#include "app/router/builders/mentions_builders.h"
#include "app/router/builders/report_builders.h"
#include "app/router/builders/people_builders.h"
#include "app/router/builders/social_builders.h"
#include "app/router/builders/scheduled_builders.h"
#include "app/router/builders/template_builders.h"

using namespace Qt::Literals::StringLiterals;

namespace RouteTableParts {

namespace {

using T = RouteTransition;

} // namespace

std::vector<RouteEntry> peopleShellRoutes()
{
    const QString goals = u"/goals"_s;
    const QString decisions = u"/decisions"_s;
    const QString contacts = u"/contacts"_s;
    const QString analytics = u"/analytics"_s;
    const QString whatsApp = u"/configurations/whatsapp-templates"_s;
    const QString email = u"/configurations/email-templates"_s;
    const QString sms = u"/configurations/sms-templates"_s;
    const QString voice = u"/configurations/voice-templates"_s;

    std::vector<RouteEntry> routes;
    // Goals, strategies, decisions, subjects and input streams.
    routes.push_back(page(u"/goals"_s, buildGoalsPage, T::fade, Band::no, goals));
    routes.push_back(page(u"/goals/library"_s, buildGoalLibraryPage, T::fade, Band::yes, goals));
    routes.push_back(page(u"/strategies"_s, buildStrategiesPage, T::fade, Band::no, goals));
    routes.push_back(
        page(u"/strategies/:id"_s, buildStrategyDetailPage, T::platformAware, Band::no, goals));
    routes.push_back(page(u"/decisions"_s, buildDecisionsPage, T::fade, Band::no, decisions));
    routes.push_back(
        page(u"/decisions/:id"_s, buildDecisionDetailPage, T::platformAware, Band::no, decisions));
    routes.push_back(page(u"/subjects"_s, buildSubjectsPage, T::fade, Band::no, u"/subjects"_s));
    routes.push_back(
        page(u"/input-streams"_s, buildInputStreamsPage, T::fade, Band::no, u"/input-streams"_s));

    // Routines, follow-up plans, projects and message templates.
    routes.push_back(page(u"/routines"_s, buildRoutinesPage, T::fade));
    routes.push_back(page(u"/routines/library"_s, buildCheckinLibraryPage, T::fade, Band::yes));
    routes.push_back(page(u"/sequences"_s, buildFollowUpPlansPage, T::fade));
    routes.push_back(
        page(u"/sequences/library"_s, buildFollowUpPlanLibraryPage, T::fade, Band::yes));
    routes.push_back(page(u"/sequences/library/:tag"_s, buildFollowUpPlanLibraryReadPage, T::fade));
    routes.push_back(page(u"/sequences/:id"_s, buildFollowUpPlanDetailPage, T::platformAware));
    routes.push_back(page(u"/projects"_s, buildProjectsPage, T::fade));
    routes.push_back(page(u"/projects/:id"_s, buildProjectDetailPage, T::platformAware));
    routes.push_back(page(whatsApp, buildWhatsAppTemplatesPage, T::fade, Band::yes, whatsApp));
    routes.push_back(page(whatsApp + u"/edit"_s, buildWhatsAppTemplateFormPage, T::platformAware,
                          Band::no, whatsApp));
    routes.push_back(page(email, buildEmailTemplatesPage, T::fade, Band::yes, email));
    routes.push_back(
        page(email + u"/edit"_s, buildEmailTemplateFormPage, T::platformAware, Band::no, email));
    routes.push_back(page(sms, buildSmsTemplatesPage, T::fade, Band::yes, sms));
    routes.push_back(
        page(sms + u"/edit"_s, buildSmsTemplateFormPage, T::platformAware, Band::no, sms));
    routes.push_back(page(voice, buildVoiceTemplatesPage, T::fade, Band::yes, voice));
    routes.push_back(
        page(voice + u"/edit"_s, buildVoiceTemplateFormPage, T::platformAware, Band::no, voice));

    // People, contact lists and supporters.
    routes.push_back(page(u"/contacts"_s, buildContactsPage, T::fade, Band::no, contacts));
    routes.push_back(page(u"/contact-lists/new"_s, buildNewContactListPage, T::platformAware,
                          Band::no, contacts));
    routes.push_back(page(u"/contact-lists/:id"_s, buildContactListDetailPage, T::platformAware,
                          Band::no, contacts));
    routes.push_back(
        page(u"/contacts/new"_s, buildNewContactPage, T::platformAware, Band::no, contacts));
    routes.push_back(
        page(u"/contacts/:id"_s, buildContactDetailPage, T::platformAware, Band::no, contacts));
    routes.push_back(
        page(u"/contacts/:id/edit"_s, buildEditContactPage, T::platformAware, Band::no, contacts));
    routes.push_back(
        page(u"/associates"_s, buildAssociatesPage, T::fade, Band::no, u"/associates"_s));
    routes.push_back(page(u"/pipeline"_s, buildPipelinePage, T::fade));
    routes.push_back(
        page(u"/my-leaders"_s, buildMyLeadersPage, T::platformAware, Band::no, u"/my-leaders"_s));
    routes.push_back(page(u"/my-keld-card"_s, buildMyKeldCardPage, T::platformAware, Band::no,
                          u"/my-keld-card"_s));
    routes.push_back(page(u"/my-supporters"_s, buildMySupportersPageV2, T::platformAware, Band::no,
                          u"/my-supporters"_s));

    // Reviews, ads, analytics, audits and mentions.
    routes.push_back(page(u"/reviews"_s, buildReviewsPage, T::fade));
    routes.push_back(
        page(u"/reviews/:provider/:reviewId"_s, buildReviewDetailPage, T::platformAware));
    routes.push_back(withChildren(page(u"/ads"_s, buildAdsPage, T::fade, Band::no, analytics),
                                  {page(u":platform/:campaignId"_s, buildAdDetailPage,
                                        T::platformAware, Band::no, analytics)}));
    routes.push_back(
        withChildren(page(u"/analytics"_s, buildAnalyticsPage, T::fade, Band::no, analytics),
                     {page(u"campaigns"_s, buildCampaignsAnalyticsPage, T::platformAware, Band::no,
                           analytics)}));
    routes.push_back(page(u"/audit"_s, buildAuditPage, T::fade, Band::no, analytics));
    routes.push_back(
        page(u"/audit/:reportId"_s, buildAuditDetailPage, T::platformAware, Band::no, analytics));
    routes.push_back(page(u"/mentions"_s, buildMentionsDossierPage, T::fade, Band::no, analytics));
    routes.push_back(
        page(u"/mentions/current"_s, buildMentionsCurrentPage, T::fade, Band::no, analytics));
    routes.push_back(page(u"/mentions/reports/:reportId"_s, buildMentionsDossierReportPage, T::fade,
                          Band::no, analytics));
    return routes;
}

} // namespace RouteTableParts
