#include "state/reports/reports_controllers.h"

#include "utils/json_read.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <utility>

using namespace Qt::Literals::StringLiterals;

ReportsIndexController::ReportsIndexController(ReportRules::Kind kind, Services services,
                                               QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_services(std::move(services))
{
}

ReportsIndexController::~ReportsIndexController()
{
    // The dropped callers resume from here and announce nothing.
    blockSignals(true);
    m_compile.cancel();
    m_load.cancel();
    blockSignals(false);
}

ReportsIndexController::Phase ReportsIndexController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (m_failed) {
        return Phase::error;
    }
    if (ReportRules::specialCapability(m_kind)) {
        return m_special.isEmpty() ? Phase::empty : Phase::content;
    }
    const bool none = m_kind == ReportRules::Kind::subjects ? m_index.subjects.isEmpty()
                                                            : m_index.goals.isEmpty();
    return none ? Phase::empty : Phase::content;
}

QCoro::Task<void> ReportsIndexController::load()
{
    auto reloading = reload();
    co_await std::move(reloading);
}

QCoro::Task<bool> ReportsIndexController::reload()
{
    m_loading = true;
    m_failed = false;
    Q_EMIT changed();
    if (const std::optional<QString> capability = ReportRules::specialCapability(m_kind)) {
        const ReportsService service = m_services.reports;
        auto listing =
            m_load.run([service, capability] { return service.listSpecial(capability); });
        auto listed = co_await std::move(listing);
        if (listed.dropped()) {
            co_return false;
        }
        if (listed.succeeded()) {
            m_special = std::move(listed.value().rows);
        } else {
            m_failed = true;
        }
    } else {
        const ReportsService service = m_services.reports;
        auto listing = m_load.run([service] { return service.list(); });
        auto listed = co_await std::move(listing);
        if (listed.dropped()) {
            co_return false;
        }
        if (listed.succeeded()) {
            m_index = std::move(listed.value());
        } else {
            m_failed = true;
        }
    }
    m_loading = false;
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<void> ReportsIndexController::compileSelfDossier(QString period)
{
    if (m_compiling || !m_services.dossiers) {
        co_return;
    }
    m_compiling = true;
    Q_EMIT changed();
    const std::shared_ptr<MentionsDossierService> dossiers = m_services.dossiers;
    auto requesting =
        m_compile.run([dossiers, period] { return dossiers->requestSelfDossier(period); });
    auto requested = co_await std::move(requesting);
    if (requested.dropped()) {
        co_return;
    }
    if (requested.failed()) {
        QString message = AsyncErrors::describe(requested.error());
        if (message.startsWith(u"Exception: "_s)) {
            message = message.mid(11);
        }
        Q_EMIT toast(false, u"I couldn't start your dossier"_s, message);
    } else {
        Q_EMIT toast(true, u"On it"_s, requested.value().message);
        auto reloading = reload();
        if (!co_await std::move(reloading)) {
            co_return;
        }
    }
    m_compiling = false;
    Q_EMIT changed();
}

ScreenSnapshot ReportsIndexController::snapshot() const
{
    using ReportRules::Kind;
    const QString id = u"reports."_s + ReportRules::kindName(m_kind);
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["kind"] = JsonWrite::text(ReportRules::kindName(m_kind));
    qint64 count = 0;
    QString summary;
    const auto slotFlags = [](nlohmann::ordered_json& item, const auto& row) {
        item["hasYesterday"] = row.yesterday.has_value();
        item["hasLastWeek"] = row.lastWeek.has_value();
        item["hasLastMonth"] = row.lastMonth.has_value();
        item["olderCount"] = row.olderCount;
    };
    if (m_kind == Kind::subjects) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const SubjectReportRow& row : m_index.subjects) {
            nlohmann::ordered_json item = nlohmann::ordered_json::object();
            item["id"] = JsonWrite::text(row.subjectId);
            item["name"] = JsonWrite::text(row.subjectName);
            item["category"] = JsonWrite::text(row.subjectCategory);
            slotFlags(item, row);
            rows.push_back(std::move(item));
        }
        count = m_index.subjects.size();
        summary = count == 0 ? u"Nothing reported yet."_s : u"%1 subjects tracked"_s.arg(count);
        envelope["subjects"] = std::move(rows);
    } else if (m_kind == Kind::goals) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const GoalReportRow& row : m_index.goals) {
            nlohmann::ordered_json item = nlohmann::ordered_json::object();
            item["id"] = JsonWrite::text(row.goalId);
            item["name"] = JsonWrite::text(row.goalName);
            item["anchor"] = JsonWrite::text(row.anchorSubjectName);
            slotFlags(item, row);
            rows.push_back(std::move(item));
        }
        count = m_index.goals.size();
        summary = count == 0 ? u"Nothing reported yet."_s : u"%1 goals tracked"_s.arg(count);
        envelope["goals"] = std::move(rows);
    } else {
        static const char* const statusNames[] = {"pending", "processing", "completed", "failed",
                                                  "unknown"};
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const SpecialReportItem& row : m_special) {
            nlohmann::ordered_json item = nlohmann::ordered_json::object();
            item["id"] = JsonWrite::text(row.id);
            item["title"] = JsonWrite::text(row.title);
            if (row.subtitle) {
                item["subtitle"] = JsonWrite::text(*row.subtitle);
            }
            item["status"] = statusNames[static_cast<int>(row.status)];
            item["generatedAt"] = JsonWrite::text(row.generatedAt.toIso8601());
            rows.push_back(std::move(item));
        }
        count = m_special.size();
        summary = count == 0 ? u"No reports yet."_s
                             : (count == 1 ? u"1 report"_s : u"%1 reports"_s.arg(count));
        envelope["reports"] = std::move(rows);
    }
    ScreenSnapshotModule::Fields module;
    module.moduleId = id;
    module.title = ReportRules::pageTitle(m_kind);
    module.itemCount = count;
    module.summary = summary;
    module.envelope = JsonObject(std::move(envelope));
    ScreenSnapshot::Fields fields;
    fields.source = id;
    fields.capturedAt = Timestamp::nowUtc().toIso8601();
    fields.modules = {ScreenSnapshotModule(std::move(module))};
    return ScreenSnapshot(std::move(fields));
}

ReportDetailController::ReportDetailController(ReportsService service, QString reportId,
                                               QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_id(std::move(reportId))
{
}

ReportDetailController::~ReportDetailController()
{
    blockSignals(true);
    m_load.cancel();
    blockSignals(false);
}

ReportDetailController::Phase ReportDetailController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    return m_failed || !m_report ? Phase::error : Phase::content;
}

QString ReportDetailController::title() const
{
    return m_report && !m_report->title().isEmpty() ? m_report->title() : u"Report"_s;
}

QCoro::Task<void> ReportDetailController::load()
{
    m_loading = true;
    m_failed = false;
    Q_EMIT changed();
    const ReportsService service = m_service;
    auto reading = m_load.run([service, id = m_id] { return service.getReport(id); });
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    if (read.succeeded()) {
        m_report = std::move(read.value());
    } else {
        m_failed = true;
        m_report.reset();
    }
    m_loading = false;
    Q_EMIT changed();
}

nlohmann::ordered_json ReportDetailController::serialize(const ReportDetail& report)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(report.id());
    json["title"] = JsonWrite::text(report.title());
    json["kind"] = report.kind() == ReportKind::goal ? "goal" : "subject";
    json["period"] = JsonWrite::text(ReportRules::periodName(report.period()));
    if (const QString label = report.periodLabel().value_or(QString());
        !label.trimmed().isEmpty()) {
        json["periodLabel"] = JsonWrite::text(label);
    }
    if (const QString anchor = report.anchorSubjectName().value_or(QString());
        !anchor.trimmed().isEmpty()) {
        json["anchorSubjectName"] = JsonWrite::text(anchor);
    }
    json["generatedAt"] = JsonWrite::text(report.generatedAt().toIso8601());
    return json;
}
