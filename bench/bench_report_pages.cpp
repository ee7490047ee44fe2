// The report screens against the fake service on its own thread, each beside a floor that does
// the same reading without our pages:
// - the reports index over 300 subjects in 12 regions and 60 goals: the subjects list opened to
//   its first paint, and a switch to the goals list (the goals page made, loaded and painted);
//   floor: the same "/reports" read through the service and a plain list view of the names;
// - the digest history scrolled through 10 pages of 20, each next page asked for at the end,
//   applied and painted; floor: the same page read through the repository, its 20 lines added
//   to a plain list view and painted;
// - the audit report while it is being generated: one poll (the report read again, applied and
//   painted); floor: the same read through the audit service, no page;
// - the digest page over a 12,000-character digest, opened until its markdown is painted;
//   floor: the same reply fetched with a plain network access manager and parsed, and its text
//   set as markdown on a plain text view of the same width, painted.
//
// Prints "RESULT reports.<figure>_ms=<median>" and "..._longest_ms" lines; an argument runs only
// the figures whose key holds it.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_report_pages &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_report_pages

#include "bench_application.h"
#include "bench_service.h"

#include "pages/reports/audit_detail_page.h"
#include "pages/reports/digest_pages.h"
#include "pages/reports/reports_page.h"
#include "repositories/digest_repository.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "services/artifacts/lease_timers.h"
#include "services/net/dio_client.h"
#include "services/rest/analytics/audit_service.h"
#include "services/rest/analytics/reports_service.h"
#include "services/rest/knowledge/mentions_dossier_service.h"
#include "state/reports/audit_controllers.h"
#include "state/reports/digest_controllers.h"
#include "state/reports/reports_controllers.h"
#include "state/router_state.h"
#include "theme/app_fonts.h"
#include "theme/ui/page_states.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBrowser>
#include <QUrlQuery>

#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kSubjects = 300;
constexpr int kRegions = 12;
constexpr int kGoals = 60;
constexpr int kOpens = 30;
constexpr int kDigestPages = 10;
constexpr int kDigestPageSize = 20;
constexpr int kDigestRuns = 4;
constexpr int kPolls = 60;
constexpr int kDigestChars = 12000;

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

RouterState benchState(const QString& path)
{
    RouterState state;
    state.location = path;
    state.path = path;
    return state;
}

// --- The reports index
// ----------------------------------------------------------------------------

Json reportSlot(const std::string& id, const char* summary)
{
    return {{"id", id}, {"summary", summary}};
}

Json reportsIndex()
{
    Json subjects = Json::array();
    for (int i = 0; i < kSubjects; ++i) {
        const std::string n = std::to_string(i);
        Json subject{{"subjectId", "s-" + n},
                     {"subjectName", "Constituency " + n},
                     {"subjectCategory", i % 3 == 0 ? "REGION" : "ORGANIZATION"},
                     {"region",
                      {{"state", "State " + std::to_string(i % kRegions)},
                       {"district", "District " + std::to_string(i % 40)}}},
                     {"olderCount", i % 5}};
        subject["lastWeek"] = reportSlot("rw-" + n, "Turnout pressure eased in the north.");
        if (i % 2 == 0) {
            subject["yesterday"] = reportSlot("ry-" + n, "Two mentions, both positive.");
        }
        subjects.push_back(std::move(subject));
    }
    Json goals = Json::array();
    for (int i = 0; i < kGoals; ++i) {
        const std::string n = std::to_string(i);
        goals.push_back({{"goalId", "g-" + n},
                         {"goalName", "Grow the volunteer base, goal " + n},
                         {"anchorSubjectName", "Constituency " + n},
                         {"lastWeek", reportSlot("rg-" + n, "Two offers out, one accepted.")},
                         {"lastMonth", reportSlot("rm-" + n, "A steady month.")},
                         {"olderCount", i % 3}});
    }
    return {{"data", {{"subjects", subjects}, {"goals", goals}}}};
}

std::unique_ptr<ReportsPage> openReportsPage(ReportRules::Kind kind)
{
    auto page = std::make_unique<ReportsPage>(
        benchState(QStringLiteral("/reports/by-subject")),
        ReportsPage::Environment{
            .controller = std::make_unique<ReportsIndexController>(
                kind, ReportsIndexController::Services{ReportsService(),
                                                       std::make_shared<MentionsDossierService>(
                                                           DioClient::instance())}),
            .open = [](const QString&) {}});
    page->resize(kWidth, kHeight);
    page->show();
    return page;
}

bool reportsLoaded(const ReportsPage& page)
{
    return page.controller().phase() == ReportsIndexController::Phase::content;
}

// Opening the subjects list, or the goals list after the subjects list (the kind switch).
std::vector<double> benchReportsOpen(bool switchKind)
{
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    for (int i = 0; i < kOpens; ++i) {
        std::unique_ptr<ReportsPage> before;
        if (switchKind) {
            before = openReportsPage(ReportRules::Kind::subjects);
            if (!benchWaitUntil([&before] { return reportsLoaded(*before); }, 10000)) {
                return {};
            }
            benchSettle();
            benchPaint(before.get(), canvas);
        }
        timer.start();
        before.reset();
        auto page =
            openReportsPage(switchKind ? ReportRules::Kind::goals : ReportRules::Kind::subjects);
        if (!benchWaitUntil([&page] { return reportsLoaded(*page); }, 10000)) {
            return {};
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// The floor: the same read through the service, then a plain list view of the subject and goal
// names, shown and painted.
std::vector<double> benchReportsOpenFloor()
{
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    for (int i = 0; i < kOpens; ++i) {
        timer.start();
        auto listing = ReportsService().list();
        const ReportsListResponse index = QCoro::waitFor(std::move(listing));
        QStringList names;
        for (const SubjectReportRow& row : index.subjects) {
            names.append(row.subjectName);
        }
        for (const GoalReportRow& row : index.goals) {
            names.append(row.goalName);
        }
        if (names.size() != kSubjects + kGoals) {
            return {};
        }
        QStringListModel model(names);
        QListView view;
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        benchSettle();
        benchPaint(&view, canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// --- The digest history
// ----------------------------------------------------------------------------

Json digestJson(int i, int chars)
{
    const char* types[] = {"EARLY_MORNING", "LATE_MORNING", "AFTERNOON", "EVENING"};
    std::string content;
    int section = 0;
    while (int(content.size()) < chars) {
        ++section;
        content += "## Section " + std::to_string(section) + ": what moved\n\n";
        content += "**Footfall** was up 18 % on Saturday, and the launch post reached 5,400 "
                   "people. The `Riverside` site was the only one shrinking.\n\n";
        content += "- Two new five-star reviews\n- One complaint about queue times\n"
                   "- A supplier raised the price of oat milk\n\n";
        content += "| Site | Covers | Change |\n|---|---|---|\n| Harbour | 410 | +6 % |\n"
                   "| Riverside | 220 | -3 % |\n\n";
    }
    // Four a day, newest first.
    const QDateTime at = QDateTime(QDate(2026, 3, 20), QTime(19, 0), Qt::UTC)
                             .addSecs(-qint64(i / 4) * 86400 - qint64(i % 4) * 4 * 3600);
    return {{"id", "dg-" + std::to_string(i)},
            {"userId", "u-1"},
            {"digestType", types[i % 4]},
            {"content", content},
            {"summary", "## Section 1: what moved"},
            {"createdAt", at.toString(Qt::ISODate).toStdString()}};
}

Json digestHistoryPage(int page)
{
    Json digests = Json::array();
    if (page >= 1 && page <= kDigestPages) {
        for (int i = 0; i < kDigestPageSize; ++i) {
            digests.push_back(digestJson((page - 1) * kDigestPageSize + i, 400));
        }
    }
    return {{"success", true},
            {"data",
             {{"digests", digests},
              {"pagination",
               {{"page", page},
                {"totalPages", kDigestPages},
                {"total", kDigestPages * kDigestPageSize},
                {"limit", kDigestPageSize}}}}}};
}

std::vector<double> benchDigestPaging()
{
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    for (int run = 0; run < kDigestRuns; ++run) {
        auto page = std::make_unique<DigestsListPage>(DigestsListPage::Environment{
            .controller = std::make_unique<DigestsHistoryController>(DigestRepository()),
            .open = [](const QString&) {}});
        page->resize(kWidth, kHeight);
        page->show();
        DigestsHistoryController& controller = page->controller();
        if (!benchWaitUntil([&] { return !controller.isLoading() && page->list() != nullptr; },
                            10000)) {
            return {};
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        for (int next = 2; next <= kDigestPages; ++next) {
            const qsizetype want = qsizetype(next) * kDigestPageSize;
            timer.start();
            LazyListView* list = page->list();
            list->layoutNow();
            list->scrollToOffset(list->maxScrollExtent());
            if (!benchWaitUntil(
                    [&] {
                        return controller.digests().size() == want && !controller.isLoadingMore();
                    },
                    10000)) {
                return {};
            }
            page->layout()->activate();
            benchSettle();
            benchPaint(page.get(), canvas);
            times.push_back(elapsedMs(timer));
        }
    }
    return times;
}

// The floor: the same page read through the repository, its lines added to a plain list view
// and painted.
std::vector<double> benchDigestPagingFloor()
{
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    for (int run = 0; run < kDigestRuns; ++run) {
        QStringListModel model;
        QListView view;
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        benchSettle();
        for (int page = 1; page <= kDigestPages; ++page) {
            timer.start();
            auto reading = DigestRepository().getDigests(page);
            const DigestListResponse reply = QCoro::waitFor(std::move(reading));
            const int first = int(model.rowCount());
            model.insertRows(first, int(reply.digests().size()));
            int row = first;
            for (const Digest& digest : reply.digests()) {
                model.setData(model.index(row++), digest.formattedDate() + QStringLiteral(" · ") +
                                                      digest.timeOfDay() + QStringLiteral(" · ") +
                                                      digest.summary().value_or(QString()));
            }
            view.scrollToBottom();
            benchSettle();
            benchPaint(&view, canvas);
            if (page > 1) {
                times.push_back(elapsedMs(timer));
            }
        }
    }
    return times;
}

// --- The audit report poll
// --------------------------------------------------------------------------

Json processingAudit()
{
    return {{"status", "success"},
            {"data",
             {{"id", "a-bench"},
              {"status", "PROCESSING"},
              {"startDate", "2026-01-05T00:00:00"},
              {"endDate", "2026-02-04T00:00:00"},
              {"platforms", {"INSTAGRAM", "X", "FACEBOOK"}},
              {"auditedUserIds", {"me", "p1", "p2"}},
              {"auditedUsers", {{"p2", "Rua Bakery"}}},
              {"userCount", 3},
              {"includeCompetitors", true}}}};
}

// Timers that never fire: the polls are the measured fetches.
class IdleTimers final : public LeaseTimers {
public:
    std::unique_ptr<Handle> start(std::chrono::milliseconds, bool, std::function<void()>) override
    {
        return std::make_unique<Handle>();
    }
};

std::vector<double> benchAuditPoll()
{
    auto page = std::make_unique<AuditDetailPage>(
        benchState(QStringLiteral("/audit/a-bench")),
        AuditDetailPage::Environment{
            .controller = std::make_unique<AuditReportController>(
                AuditReportController::Services{AuditService(DioClient::instance()),
                                                std::make_shared<IdleTimers>(),
                                                [](const QUrl&) { return true; }},
                QStringLiteral("a-bench"))});
    page->resize(kWidth, kHeight);
    page->show();
    AuditReportController& controller = page->controller();
    if (!benchWaitUntil([&] { return !controller.isLoading() && controller.report(); }, 10000)) {
        return {};
    }
    benchSettle();
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    benchPaint(page.get(), canvas);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < kPolls; ++i) {
        timer.start();
        auto polling = controller.fetch();
        QCoro::waitFor(std::move(polling));
        benchSettle();
        benchPaint(page.get(), canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// The floor: the same read through the audit service, no page.
std::vector<double> benchAuditPollFloor()
{
    const AuditService audits(DioClient::instance());
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < kPolls; ++i) {
        timer.start();
        auto reading = audits.getReportDetail(QStringLiteral("a-bench"));
        const std::optional<AuditReport> report = QCoro::waitFor(std::move(reading));
        if (!report) {
            return {};
        }
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// --- The digest page
// --------------------------------------------------------------------------------

std::vector<double> benchDigestOpen()
{
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    for (int i = 0; i < kOpens; ++i) {
        timer.start();
        auto page = std::make_unique<DigestDetailPage>(
            benchState(QStringLiteral("/digest/dg-long")),
            DigestDetailPage::Environment{
                .controller = std::make_unique<DigestController>(
                    DigestRepository(), QStringLiteral("dg-long"),
                    [](const QString&) { return std::unique_ptr<MediaPreviewPlayer>(); }),
                .open = [](const QString&) {}});
        page->resize(kWidth, kHeight);
        page->show();
        if (!benchWaitUntil(
                [&page] {
                    return !page->controller().isLoading() &&
                           page->states()->phase() == PageStates::Phase::content;
                },
                10000)) {
            return {};
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// The fake service's address, for the floors' plain requests.
QString& benchBaseUrl()
{
    static QString url;
    return url;
}

// The floor: the same reply fetched with a plain network access manager and parsed, its content
// set as markdown on a plain text view 900 wide, painted.
std::vector<double> benchDigestOpenFloor()
{
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QNetworkAccessManager network;
    QElapsedTimer timer;
    for (int i = 0; i < kOpens; ++i) {
        timer.start();
        QNetworkReply* reply =
            network.get(QNetworkRequest(QUrl(benchBaseUrl() + QStringLiteral("/digest/dg-long"))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        const QString content = body.value(u"data").toObject().value(u"content").toString();
        if (content.isEmpty()) {
            return {};
        }
        QTextBrowser view;
        view.setMarkdown(content);
        view.resize(900, kHeight);
        view.show();
        benchSettle();
        benchPaint(&view, canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_report_pages: the fake service did not start\n", stderr);
        return 1;
    }
    benchBaseUrl() = service.baseUrl();
    const Json index = reportsIndex();
    const Json audit = processingAudit();
    const Json longDigest = [] {
        Json digest = digestJson(0, kDigestChars);
        digest["id"] = "dg-long";
        return Json{{"success", true}, {"data", digest}};
    }();
    service.script([&](FakeService& fake) {
        fake.on("GET", QStringLiteral("/reports"), FakeService::Reply::json(index));
        fake.on("GET", QStringLiteral("/digest/history"),
                [](const FakeService::RecordedRequest& request) {
                    return FakeService::Reply::json(digestHistoryPage(
                        request.query.queryItemValue(QStringLiteral("page")).toInt()));
                });
        fake.on("GET", QStringLiteral("/sm-audit/reports/a-bench"),
                FakeService::Reply::json(audit));
        fake.on("GET", QStringLiteral("/digest/dg-long"), FakeService::Reply::json(longDigest));
    });
    const std::vector<BenchSeries> series = {
        {"index_open", [] { return benchReportsOpen(false); }},
        {"index_kind_switch", [] { return benchReportsOpen(true); }},
        {"index_open_floor", benchReportsOpenFloor},
        {"digest_history_next", benchDigestPaging},
        {"digest_history_next_floor", benchDigestPagingFloor},
        {"audit_poll_applied", benchAuditPoll},
        {"audit_poll_applied_floor", benchAuditPollFloor},
        {"digest_open", benchDigestOpen},
        {"digest_open_floor", benchDigestOpenFloor},
    };
    // An argument keeps only the figures whose key holds it (for profiling one of them).
    const int failures = benchRunSeries("bench_report_pages", "reports.", series,
                                        argc > 1 ? std::string(argv[1]) : std::string());
    return failures == 0 ? 0 : 1;
}
