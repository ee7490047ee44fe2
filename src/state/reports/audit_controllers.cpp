#include "state/reports/audit_controllers.h"

#include "state/reports/audit_rules.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/external_link_policy.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/timestamp.h"

#include <QPair>

#include <nlohmann/json.hpp>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

QDateTime nowLocal()
{
    return Timestamp::now().toQDateTime();
}

struct AuditLists {
    QList<AuditReport> reports;
    QList<Competitor> competitors;
};

// Both reads start before the first suspension, so both carry the caller's cancel token.
QCoro::Task<AuditLists> readAuditLists(AuditService audits, CompetitorService competitors)
{
    auto reports = audits.getReports();
    auto rows = competitors.getCompetitors();
    AuditLists lists;
    lists.reports = co_await std::move(reports);
    lists.competitors = co_await std::move(rows);
    co_return lists;
}

} // namespace

AuditController::AuditController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_end(nowLocal())
{
    m_start = m_end.addSecs(-*AuditRules::presetSeconds(m_preset));
}

AuditController::~AuditController()
{
    blockSignals(true);
    m_trigger.cancel();
    m_load.cancel();
    blockSignals(false);
}

bool AuditController::allSelected() const
{
    return m_selected.size() == m_competitors.size();
}

QStringList AuditController::allPersonIds() const
{
    QStringList ids;
    for (const Competitor& row : m_competitors) {
        if (!ids.contains(row.competitorUserId)) {
            ids.append(row.competitorUserId);
        }
    }
    return ids;
}

QCoro::Task<void> AuditController::load()
{
    m_loading = true;
    Q_EMIT changed();
    const AuditService audits = m_services.audits;
    const CompetitorService competitors = m_services.competitors;
    auto reading =
        m_load.run([audits, competitors] { return readAuditLists(audits, competitors); });
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    if (read.succeeded()) {
        m_reports = std::move(read.value().reports);
        m_competitors = std::move(read.value().competitors);
    } else {
        m_reports.clear();
        m_competitors.clear();
    }
    m_selected = allPersonIds();
    m_loading = false;
    Q_EMIT changed();
}

void AuditController::selectPreset(const QString& preset)
{
    const std::optional<qint64> seconds = AuditRules::presetSeconds(preset);
    if (!seconds) {
        return;
    }
    m_preset = preset;
    m_end = nowLocal();
    m_start = m_end.addSecs(-*seconds);
    m_customShown = false;
    Q_EMIT changed();
}

void AuditController::chooseCustom()
{
    m_preset = u"custom"_s;
    m_customShown = true;
    Q_EMIT changed();
}

std::pair<QDate, QDate> AuditController::startBounds() const
{
    return {nowLocal().addSecs(-31536000).date(), m_end.date()};
}

std::pair<QDate, QDate> AuditController::endBounds() const
{
    return {m_start.date(), nowLocal().date()};
}

void AuditController::setCustomStart(const QDate& day)
{
    const auto [first, last] = startBounds();
    if (!day.isValid() || day < first || day > last) {
        return;
    }
    m_start = day.startOfDay();
    Q_EMIT changed();
}

void AuditController::setCustomEnd(const QDate& day)
{
    const auto [first, last] = endBounds();
    if (!day.isValid() || day < first || day > last) {
        return;
    }
    m_end = day.startOfDay();
    Q_EMIT changed();
}

void AuditController::toggleIncludeCompetitors()
{
    m_include = !m_include;
    Q_EMIT changed();
}

void AuditController::toggleCompetitor(const QString& personId)
{
    if (!m_selected.removeOne(personId)) {
        m_selected.append(personId);
    }
    Q_EMIT changed();
}

void AuditController::toggleSelectAll()
{
    if (allSelected()) {
        m_selected.clear();
    } else {
        m_selected.clear();
        for (const Competitor& row : m_competitors) {
            m_selected.append(row.competitorUserId);
        }
    }
    Q_EMIT changed();
}

QCoro::Task<void> AuditController::trigger()
{
    const std::optional<QString> userId =
        m_services.effectiveUserId ? m_services.effectiveUserId() : std::nullopt;
    if (!userId || userId->isEmpty() || m_trigger.isPending()) {
        co_return;
    }
    std::optional<QStringList> competitorIds;
    if (m_include && !m_competitors.isEmpty()) {
        competitorIds = m_selected;
    }
    const AuditService audits = m_services.audits;
    const QString start = m_start.date().toString(u"yyyy-MM-dd"_s);
    const QString end = m_end.date().toString(u"yyyy-MM-dd"_s);
    auto triggering =
        m_trigger.run([audits, id = *userId, start, end, include = m_include, competitorIds] {
            return audits.triggerAudit({id}, start, end, include, competitorIds);
        });
    Q_EMIT changed();
    auto triggered = co_await std::move(triggering);
    if (triggered.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (triggered.succeeded() && triggered.value().success) {
        Q_EMIT toast(true, u"Audit started"_s, u"You'll be notified when it's ready."_s);
        auto loading = load();
        co_await std::move(loading);
        co_return;
    }
    const QString message = triggered.succeeded()
                                ? triggered.value().message.value_or(u"Failed to start audit"_s)
                                : u"Failed to start audit"_s;
    Q_EMIT toast(false, message, QString());
}

ScreenSnapshot AuditController::snapshot() const
{
    nlohmann::ordered_json controls = nlohmann::ordered_json::object();
    controls["range"] = JsonWrite::text(m_preset);
    controls["startDate"] = JsonWrite::text(m_start.toString(Qt::ISODate));
    controls["endDate"] = JsonWrite::text(m_end.toString(Qt::ISODate));
    controls["includeCompetitors"] = m_include;
    controls["competitorCount"] = m_competitors.size();
    controls["selectedCompetitorCount"] = m_selected.size();
    ScreenSnapshotModule::Fields first;
    first.moduleId = u"audit.controls"_s;
    first.title = u"Audit controls"_s;
    first.itemCount = 1;
    first.summary = u"Range %1 \u00b7 %2/%3 competitors selected"_s.arg(m_preset)
                        .arg(m_selected.size())
                        .arg(m_competitors.size());
    first.envelope = JsonObject(std::move(controls));

    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const AuditReport& report : m_reports) {
        const AuditReport::Fields& f = report.fields();
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["id"] = JsonWrite::text(f.id);
        item["status"] = JsonWrite::text(f.status);
        item["startDate"] = JsonWrite::text(f.startDate.toIso8601());
        item["endDate"] = JsonWrite::text(f.endDate.toIso8601());
        item["platforms"] = JsonWrite::textList(f.platforms);
        item["includeCompetitors"] = f.includeCompetitors;
        item["userCount"] = f.userCount;
        item["createdAt"] = JsonWrite::text(f.createdAt.toIso8601());
        rows.push_back(std::move(item));
    }
    const qsizetype count = m_reports.size();
    ScreenSnapshotModule::Fields second;
    second.moduleId = u"audit.reports"_s;
    second.title = u"Past audit reports"_s;
    second.itemCount = count;
    second.summary = count == 0 ? u"No audits yet."_s
                                : (count == 1 ? u"1 report"_s : u"%1 reports"_s.arg(count));
    second.envelope = JsonObject(nlohmann::ordered_json{{"reports", std::move(rows)}});

    ScreenSnapshot::Fields fields;
    fields.source = u"audit"_s;
    fields.capturedAt = Timestamp::nowUtc().toIso8601();
    fields.modules = {ScreenSnapshotModule(std::move(first)),
                      ScreenSnapshotModule(std::move(second))};
    return ScreenSnapshot(std::move(fields));
}

AuditReportController::AuditReportController(Services services, QString reportId, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_id(std::move(reportId))
{
    if (!m_services.timers) {
        m_services.timers = LeaseTimers::qtTimers();
    }
}

AuditReportController::~AuditReportController()
{
    m_timer.reset();
    blockSignals(true);
    m_pdf.cancel();
    m_fetch.cancel();
    blockSignals(false);
}

QCoro::Task<void> AuditReportController::fetch()
{
    // A Refresh restarts the period from the end of its own fetch.
    m_timer.reset();
    const AuditService audits = m_services.audits;
    auto reading = m_fetch.run([audits, id = m_id] { return audits.getReportDetail(id); });
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    m_report = read.succeeded() ? std::move(read.value()) : std::nullopt;
    m_loading = false;
    if (m_report && m_report->isProcessing()) {
        m_timer = m_services.timers->start(kPollInterval, false, [this] {
            auto polling = fetch();
            AsyncErrors::detach(std::move(polling));
        });
        Q_EMIT changed();
        co_return;
    }
    if (m_report && m_report->isCompleted() && m_report->fields().aiAnalysis) {
        m_tabs = AuditRules::tabLabels(*m_report);
        Q_EMIT tabsReset();
    }
    Q_EMIT changed();
}

QCoro::Task<void> AuditReportController::downloadPdf()
{
    const AuditService audits = m_services.audits;
    auto reading = m_pdf.run([audits, id = m_id] { return audits.getPdfUrl(id); });
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    const std::optional<QString> url = read.succeeded() ? read.value() : std::nullopt;
    if (!url || url->isEmpty()) {
        Q_EMIT toast(false, u"PDF not available"_s, QString());
        co_return;
    }
    // Only a web address goes to the browser; a file or custom link is never opened.
    const std::optional<QString> web = ExternalLinkPolicy::webAddress(*url);
    if (!web) {
        consolePrint(lcContent(), u"[AuditDetail] refused a PDF link that is not http(s)"_s);
        co_return;
    }
    if (m_services.openExternal) {
        m_services.openExternal(QUrl(*web, QUrl::StrictMode));
    }
}

nlohmann::ordered_json AuditReportController::serialize(const AuditReport& report)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(report.id());
    json["status"] = JsonWrite::text(report.status());
    json["dateRange"] = JsonWrite::text(report.dateRangeLabel());
    if (!report.platforms().isEmpty()) {
        json["platforms"] = JsonWrite::textList(report.platforms());
    }
    json["userCount"] = report.fields().userCount;
    json["includeCompetitors"] = report.fields().includeCompetitors;
    return json;
}
