#include "pages/reports/audit_detail_page.h"

#include "pages/reports/report_parts.h"
#include "state/reports/audit_rules.h"
#include "state/router_state.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace {

ReportParts::ColorSource auditGood()
{
    return ReportParts::tone(ElegantTone::success);
}
ReportParts::ColorSource auditWatch()
{
    return ReportParts::tone(ElegantTone::warning);
}
ReportParts::ColorSource auditBad()
{
    return ReportParts::tone(ElegantTone::critical);
}
ReportParts::ColorSource auditAdvice()
{
    return [](const QWidget* w) { return AppTheme::tokens(w).accent; };
}

QString auditText(const ordered_json& json, const char* key)
{
    return AuditRules::text(json, key).value_or(QString());
}

// A collapsible section card: the bold title toggles the body.
QWidget* auditSection(QWidget* body, const QString& title, bool expanded = false)
{
    QBoxLayout* layout = nullptr;
    QWidget* inner = ReportParts::column(&layout, 10);
    auto* header = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(0, 2, 0, 2),
                                           [](const QWidget*) { return BoxDecoration{}; });
    header->setObjectName(u"auditSectionHeader"_s);
    header->box()->addWidget(ReportParts::text(title, TextStyles::bodyMedium.withWeight(700)), 1);
    auto* chevron = new LineIconView(expanded ? AppIcons::chevronUp : AppIcons::chevronDown, 18,
                                     ReportParts::tertiary());
    header->box()->addWidget(chevron);
    header->setAccessibleName(title);
    layout->addWidget(header);
    layout->addWidget(body);
    body->setVisible(expanded);
    QPointer<QWidget> target(body);
    QPointer<LineIconView> arrow(chevron);
    header->setOnTap([target, arrow] {
        if (target) {
            target->setVisible(!target->isVisible());
            if (arrow) {
                arrow->setIcon(target->isVisible() ? AppIcons::chevronUp : AppIcons::chevronDown,
                               ReportParts::tertiary());
            }
        }
    });
    auto* container = new CleanContainer(inner);
    container->setPadding(QMarginsF(16, 12, 16, 12));
    container->setFixedLogicalWidth(CleanContainer::kFill);
    container->setObjectName(u"auditSection"_s);
    container->setProperty("title", title);
    return container;
}

QWidget* auditBordered(QBoxLayout** layout)
{
    auto* surface = new ElegantCard(CardStyles::reportCompact);
    *layout = surface->bodyLayout();
    return surface;
}

QWidget* auditHeading(const QString& text, ReportParts::ColorSource colour = ReportParts::primary())
{
    return ReportParts::text(text, TextStyles::labelSmallStrong, std::move(colour), "auditHeading");
}

QWidget* competitiveBody(const ordered_json& value)
{
    QBoxLayout* layout = nullptr;
    QWidget* body = ReportParts::column(&layout, 8);
    if (const std::optional<QString> verdict = AuditRules::text(value, "headToHeadVerdict")) {
        layout->addWidget(ReportParts::text(*verdict, TextStyles::bodyMedium.withWeight(500)));
    }
    const auto overlap = AuditRules::objects(value, "narrativeOverlap");
    if (!overlap.empty()) {
        layout->addWidget(auditHeading(u"Narrative Overlap"_s));
        for (const ordered_json& item : overlap) {
            QBoxLayout* inner = nullptr;
            QWidget* itemCard = auditBordered(&inner);
            inner->addWidget(ReportParts::text(auditText(item, "topic"),
                                               TextStyles::bodyMedium.withWeight(700)));
            if (const std::optional<QString> insight = AuditRules::text(item, "insight")) {
                inner->addWidget(
                    ReportParts::text(*insight, TextStyles::bodySmall, ReportParts::secondary()));
            }
            layout->addWidget(itemCard);
        }
    }
    return body;
}

std::vector<ordered_json> auditList(const ordered_json& value)
{
    return AuditRules::objects(ordered_json{{"items", value}}, "items");
}

QWidget* narrativesBody(const ordered_json& value)
{
    QBoxLayout* layout = nullptr;
    QWidget* body = ReportParts::column(&layout, 8);
    for (const ordered_json& item : auditList(value)) {
        QBoxLayout* inner = nullptr;
        QWidget* itemCard = auditBordered(&inner);
        QBoxLayout* head = nullptr;
        QWidget* headRow = ReportParts::row(&head, 8);
        head->addWidget(
            ReportParts::text(auditText(item, "narrative"), TextStyles::bodyMedium.withWeight(700)),
            1);
        const QString trend = auditText(item, "engagementTrend");
        head->addWidget(ReportParts::text(trend, TextStyles::bodySmall,
                                          trend == u"rising"      ? auditGood()
                                          : trend == u"declining" ? auditBad()
                                                                  : ReportParts::secondary()));
        inner->addWidget(headRow);
        if (const std::optional<QString> description = AuditRules::text(item, "description")) {
            inner->addWidget(ReportParts::text(*description, TextStyles::bodySmall));
        }
        if (const std::optional<QString> advice = AuditRules::text(item, "recommendation")) {
            inner->addWidget(
                ReportParts::text(*advice, TextStyles::bodySmall.withItalic(), auditAdvice()));
        }
        layout->addWidget(itemCard);
    }
    return body;
}

QWidget* opportunitiesBody(const ordered_json& value)
{
    QBoxLayout* layout = nullptr;
    QWidget* body = ReportParts::column(&layout, 6);
    const std::tuple<const char*, QString, ReportParts::ColorSource> groups[] = {
        {"captured", u"Captured"_s, auditGood()},
        {"missed", u"Missed"_s, auditBad()},
        {"upcoming", u"Upcoming"_s, auditWatch()}};
    for (const auto& [key, title, colour] : groups) {
        const auto items = AuditRules::objects(value, key);
        if (items.empty()) {
            continue;
        }
        layout->addWidget(auditHeading(title, colour));
        for (const ordered_json& item : items) {
            QBoxLayout* line = nullptr;
            QWidget* itemRow = ReportParts::row(&line, 8);
            line->addWidget(new LineIconView(AppIcons::circleDot, 8, colour), 0, Qt::AlignTop);
            QBoxLayout* texts = nullptr;
            QWidget* textBox = ReportParts::column(&texts, 2);
            texts->addWidget(ReportParts::text(auditText(item, "topic"),
                                               TextStyles::bodyMedium.withWeight(500)));
            std::optional<QString> detail = AuditRules::text(item, "details");
            if (!detail) {
                detail = AuditRules::text(item, "reason");
            }
            if (!detail) {
                detail = AuditRules::text(item, "suggestedAction");
            }
            if (detail && !detail->isEmpty()) {
                texts->addWidget(
                    ReportParts::text(*detail, TextStyles::bodySmall, ReportParts::secondary()));
            }
            line->addWidget(textBox, 1);
            layout->addWidget(itemRow);
        }
    }
    return body;
}

QWidget* postItem(const ordered_json& item)
{
    QBoxLayout* inner = nullptr;
    QWidget* itemCard = auditBordered(&inner);
    itemCard->setObjectName(u"auditPost"_s);
    StyledTextLabel* excerpt =
        ReportParts::text(AuditRules::postExcerpt(auditText(item, "content")),
                          TextStyles::bodySmall, ReportParts::primary(), "auditPostText");
    excerpt->setMaxLines(2);
    inner->addWidget(excerpt);
    std::optional<QString> why = AuditRules::text(item, "whyItWorked");
    if (!why) {
        why = AuditRules::text(item, "whyItFailed");
    }
    inner->addWidget(ReportParts::text(why.value_or(QString()), TextStyles::caption.withItalic(),
                                       auditAdvice()));
    return itemCard;
}

QWidget* contentBody(const ordered_json& value)
{
    QBoxLayout* layout = nullptr;
    QWidget* body = ReportParts::column(&layout, 6);
    const std::tuple<const char*, QString, ReportParts::ColorSource> groups[] = {
        {"bestPerformingPosts", u"Best Performing"_s, auditGood()},
        {"underperformingPosts", u"Underperforming"_s, auditBad()}};
    for (const auto& [key, title, colour] : groups) {
        const auto posts = AuditRules::objects(value, key);
        if (posts.empty()) {
            continue;
        }
        layout->addWidget(auditHeading(title, colour));
        for (size_t i = 0; i < posts.size() && i < 3; ++i) {
            layout->addWidget(postItem(posts.at(i)));
        }
    }
    const ordered_json mix = AuditRules::object(value, "contentMix");
    if (mix.is_object()) {
        layout->addWidget(auditHeading(u"Content Mix"_s));
        layout->addWidget(
            ReportParts::text(auditText(mix, "recommendation"), TextStyles::bodySmall));
    }
    return body;
}

// The three-part sentiment bar, each part as wide as its share.
class SentimentBar final : public QWidget {
public:
    explicit SentimentBar(const AuditRules::SentimentSplit& split)
        : m_split(split)
    {
        setFixedHeight(8);
        setObjectName(u"auditSentimentBar"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        painter.setClipPath(clip);
        const int shares[] = {m_split.positiveShare, m_split.neutralShare, m_split.negativeShare};
        const ElegantTone tones[] = {ElegantTone::success, ElegantTone::warning,
                                     ElegantTone::critical};
        const int total = shares[0] + shares[1] + shares[2];
        double x = 0;
        for (int i = 0; i < 3; ++i) {
            if (shares[i] <= 0 || total <= 0) {
                continue;
            }
            const double w = width() * double(shares[i]) / total;
            painter.fillRect(QRectF(x, 0, w, height()), elegantToneColor(tones[i]));
            x += w;
        }
    }

private:
    AuditRules::SentimentSplit m_split;
};

QWidget* audienceBody(const ordered_json& value)
{
    QBoxLayout* layout = nullptr;
    QWidget* body = ReportParts::column(&layout, 8);
    if (const std::optional<QString> profile = AuditRules::text(value, "audienceProfile")) {
        layout->addWidget(ReportParts::text(*profile, TextStyles::bodySmall));
    }
    const AuditRules::SentimentSplit split =
        AuditRules::sentimentSplit(AuditRules::object(value, "sentimentBreakdown"));
    if (split.shown) {
        layout->addWidget(auditHeading(u"Sentiment"_s));
        layout->addWidget(new SentimentBar(split));
        QBoxLayout* legend = nullptr;
        QWidget* legendRow = ReportParts::row(&legend, 16);
        const std::tuple<QString, qint64, ElegantTone> items[] = {
            {u"Positive"_s, split.positiveLegend, ElegantTone::success},
            {u"Neutral"_s, split.neutralLegend, ElegantTone::warning},
            {u"Negative"_s, split.negativeLegend, ElegantTone::critical}};
        for (const auto& [label, number, tone] : items) {
            legend->addWidget(new LineIconView(AppIcons::square, 10, ReportParts::tone(tone)));
            legend->addWidget(ReportParts::text(u"%1 %2%"_s.arg(label).arg(number),
                                                TextStyles::caption, ReportParts::secondary(),
                                                "auditLegend"));
        }
        legend->addStretch(1);
        layout->addWidget(legendRow);
    }
    if (value.is_object() && value.contains("riskSignals") && value["riskSignals"].is_array() &&
        !value["riskSignals"].empty()) {
        layout->addWidget(auditHeading(u"Risk Signals"_s, auditBad()));
        for (const ordered_json& signal : value["riskSignals"]) {
            QBoxLayout* line = nullptr;
            QWidget* signalRow = ReportParts::row(&line, 8);
            line->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 14, auditBad()));
            line->addWidget(
                ReportParts::text(signal.is_string()
                                      ? QString::fromStdString(signal.get<std::string>())
                                      : QString::fromStdString(signal.dump()),
                                  TextStyles::bodySmall),
                1);
            layout->addWidget(signalRow);
        }
    }
    return body;
}

QWidget* recommendationsBody(const ordered_json& value)
{
    QBoxLayout* layout = nullptr;
    QWidget* body = ReportParts::column(&layout, 8);
    for (const ordered_json& item : auditList(value)) {
        QBoxLayout* line = nullptr;
        QWidget* itemRow = ReportParts::row(&line, 10);
        const QString priority = auditText(item, "priority");
        const ElegantTone tone = priority == u"critical" ? ElegantTone::critical
                                 : priority == u"high"   ? ElegantTone::warning
                                                         : ElegantTone::neutral;
        auto* badge = new ElegantToneChip(priority.toUpper(), tone);
        badge->setObjectName(u"auditPriority"_s);
        line->addWidget(badge, 0, Qt::AlignTop);
        QBoxLayout* texts = nullptr;
        QWidget* textBox = ReportParts::column(&texts, 2);
        texts->addWidget(
            ReportParts::text(auditText(item, "action"), TextStyles::bodyMedium.withWeight(500)));
        if (const std::optional<QString> rationale = AuditRules::text(item, "rationale")) {
            texts->addWidget(
                ReportParts::text(*rationale, TextStyles::bodySmall, ReportParts::secondary()));
        }
        line->addWidget(textBox, 1);
        layout->addWidget(itemRow);
    }
    return body;
}

// The report's placeholder: a title bar (260) over two cards of a heading bar (180) and a block.
QWidget* auditSkeleton()
{
    QBoxLayout* layout = nullptr;
    QWidget* box = ReportParts::column(&layout, 16, QMargins(0, 16, 0, 16));
    layout->addWidget(new SkeletonLine(260, 24, SkeletonStyles::reportBar));
    for (int i = 0; i < 2; ++i) {
        auto* placeholder = new ElegantCard(CardStyles::reportPlaceholder);
        placeholder->bodyLayout()->addWidget(new SkeletonLine(180, 18, SkeletonStyles::reportBar));
        placeholder->bodyLayout()->addWidget(new SkeletonLine(0, 80, SkeletonStyles::reportBar));
        layout->addWidget(placeholder);
    }
    layout->addStretch(1);
    return box;
}

} // namespace

AuditDetailPage::AuditDetailPage(const RouterState& state, Environment environment,
                                 ScreenContextRegistrar::Lookup lookup, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_close(std::move(environment.close))
{
    setObjectName(u"AuditDetailPage"_s);
    if (!m_close) {
        m_close = [](QWidget* page) {
            if (RouterNavigator* navigator = shellNavigatorOf(page)) {
                navigator->pop();
            }
        };
    }
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Audit Report"_s,
         .showBack = true,
         .scrollable = true,
         .actions = {{.icon = AppIcons::arrowDownToLine,
                      .tooltip = u"Download PDF"_s,
                      .accessibleName = u"Download PDF"_s,
                      .onPressed = [this] { AsyncErrors::detach(m_controller->downloadPdf()); },
                      // Only a completed report has a PDF.
                      .visible =
                          [this] {
                              return m_controller->report() &&
                                     m_controller->report()->isCompleted();
                          },
                      .objectName = u"auditPdf"_s},
                     {.icon = AppIcons::refreshCw,
                      .tooltip = u"Refresh"_s,
                      .accessibleName = u"Refresh"_s,
                      .onPressed = [this] { AsyncErrors::detach(m_controller->fetch()); },
                      .objectName = u"auditReportRefresh"_s}},
         .states = {
             .loading = [] { return auditSkeleton(); },
             .content = [this] { return buildContent(); },
         }});
    m_states = m_frame->states();

    AuditReportController* controller = m_controller.get();
    SingleEntityScreenContext::SerializeEntity entity =
        [controller]() -> std::optional<JsonObject> {
        if (!controller->report()) {
            return std::nullopt;
        }
        return JsonObject(AuditReportController::serialize(*controller->report()));
    };
    m_screenContext = ReportParts::detailContext(this, std::move(lookup), state, u"audit.detail"_s,
                                                 std::move(entity), u"This audit"_s);
    PhaseSource phases;
    phases.phase = [this] {
        return m_controller->isLoading() ? PageStates::Phase::loading : PageStates::Phase::content;
    };
    // The report is drawn anew from every change (a report being generated is fetched again).
    phases.rebuildContent = true;
    m_frame->bind(m_controller.get(), std::move(phases));
    connect(m_controller.get(), &AuditReportController::tabsReset, this, [this] { m_tab = 0; });
    connect(m_controller.get(), &AuditReportController::toast, this,
            [this](bool, const QString& title, const QString& message) {
                showError(this, title, message);
            });
    m_frame->refresh();
    AsyncErrors::detach(m_controller->fetch());
}

AuditDetailPage::~AuditDetailPage()
{
    m_screenContext.reset();
    m_controller.reset();
}

void AuditDetailPage::selectTab(int index)
{
    if (index < 0 || index >= m_controller->tabs().size()) {
        return;
    }
    m_tab = index;
    m_states->showContent(true);
}

QWidget* AuditDetailPage::buildStatusHeader(const AuditReport& report) const
{
    QBoxLayout* layout = nullptr;
    QWidget* header = ReportParts::row(&layout, 12);
    header->setObjectName(u"auditStatusHeader"_s);
    const AuditRules::StatusTone tone = AuditRules::statusTone(report.status());
    auto* badge = new ElegantToneChip(report.status(),
                                      tone == AuditRules::StatusTone::good  ? ElegantTone::success
                                      : tone == AuditRules::StatusTone::bad ? ElegantTone::critical
                                                                            : ElegantTone::warning);
    badge->setObjectName(u"auditStatusBadge"_s);
    layout->addWidget(badge);
    layout->addWidget(ReportParts::text(report.dateRangeLabel(), TextStyles::bodyMedium,
                                        ReportParts::secondary(), "auditDateRange"));
    if (const std::optional<QString> users = AuditRules::userCountLabel(report)) {
        layout->addWidget(ReportParts::text(*users, TextStyles::bodyMedium,
                                            ReportParts::secondary(), "auditUsers"));
    }
    layout->addStretch(1);
    return header;
}

QWidget* AuditDetailPage::buildContent()
{
    const std::optional<AuditReport>& report = m_controller->report();
    QBoxLayout* layout = nullptr;
    QWidget* box = ReportParts::column(&layout, 16, QMargins(0, 16, 0, 16));
    const auto centredMessage = [&](QWidget* icon, const QString& title, const QString& text,
                                    const char* name) {
        box->setObjectName(QString::fromLatin1(name));
        layout->addStretch(1);
        layout->addWidget(icon, 0, Qt::AlignHCenter);
        StyledTextLabel* heading = ReportParts::text(title, ReportParts::sized(18, 600),
                                                     ReportParts::primary(), "auditStateTitle");
        heading->setAlignment(Qt::AlignHCenter);
        layout->addWidget(heading);
        if (!text.isEmpty()) {
            StyledTextLabel* line = ReportParts::text(text, TextStyles::bodyMedium,
                                                      ReportParts::secondary(), "auditStateText");
            line->setAlignment(Qt::AlignHCenter);
            layout->addWidget(line);
        }
    };
    if (!report) {
        centredMessage(new LineIconView(AppIcons::fileText, 48, ReportParts::tertiary()),
                       u"Report not found"_s, QString(), "auditNotFound");
        auto* back = new PrimaryButton(u"Go Back"_s, [this] { m_close(this); });
        back->setObjectName(u"auditGoBack"_s);
        layout->addWidget(back, 0, Qt::AlignHCenter);
        layout->addStretch(2);
        return box;
    }
    if (report->isProcessing()) {
        auto* spinner = new CircularLoader;
        spinner->setLoaderSize(32);
        centredMessage(spinner, u"Generating audit..."_s,
                       u"This may take a few minutes. The page will refresh automatically."_s,
                       "auditProcessing");
        layout->addStretch(2);
        return box;
    }
    if (report->isFailed()) {
        centredMessage(new LineIconView(AppIcons::circleExclamationPoint, 48, auditBad()),
                       u"Audit Failed"_s, report->fields().errorMessage.value_or(QString()),
                       "auditFailed");
        layout->addStretch(2);
        return box;
    }
    box->setObjectName(u"auditReport"_s);
    layout->addWidget(buildStatusHeader(*report));
    const std::shared_ptr<const ordered_json>& analysis = report->fields().aiAnalysis;
    const QStringList& tabs = m_controller->tabs();
    const QStringList& ids = report->fields().auditedUserIds;
    if (analysis && !tabs.isEmpty()) {
        QBoxLayout* bar = nullptr;
        QWidget* tabBar = ReportParts::row(&bar, 8);
        tabBar->setObjectName(u"auditTabs"_s);
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            auto* chip = new ElegantToneChip(tabs.at(i), i == m_tab ? ChipStyles::reportPicked
                                                                    : ChipStyles::report);
            chip->setObjectName(u"auditTab"_s);
            chip->setOnTap([this, i] { selectTab(int(i)); });
            bar->addWidget(chip);
        }
        bar->addStretch(1);
        layout->addWidget(tabBar);
        layout->addWidget(m_tab == 0 ? buildOverview(*analysis)
                                     : buildPerUser(*analysis, ids.value(m_tab - 1)));
    } else if (analysis) {
        layout->addWidget(buildOverview(*analysis));
        layout->addWidget(buildPerUser(*analysis, ids.value(0)));
    }
    layout->addStretch(1);
    return box;
}

QWidget* AuditDetailPage::buildOverview(const ordered_json& analysis)
{
    QBoxLayout* layout = nullptr;
    QWidget* block = ReportParts::column(&layout, 12);
    block->setObjectName(u"auditOverview"_s);
    if (const QString teaser = auditText(analysis, "dashboardTeaser").trimmed();
        !teaser.isEmpty()) {
        layout->addWidget(ReportParts::text(teaser, ReportParts::sized(20, 700),
                                            ReportParts::primary(), "auditTeaser"));
    }
    const std::optional<QString> briefing = AuditRules::text(analysis, "executiveBriefing");
    layout->addWidget(auditSection(
        ReportParts::text(briefing.value_or(u"No briefing available."_s), TextStyles::bodyMedium),
        u"Executive Briefing"_s, true));
    if (analysis.is_object() && analysis.contains("competitiveAnalysis") &&
        !analysis["competitiveAnalysis"].is_null()) {
        layout->addWidget(auditSection(competitiveBody(analysis["competitiveAnalysis"]),
                                       u"Competitive Analysis"_s));
    }
    return block;
}

QWidget* AuditDetailPage::buildPerUser(const ordered_json& analysis, const QString& userId)
{
    QBoxLayout* layout = nullptr;
    QWidget* block = ReportParts::column(&layout, 12);
    block->setObjectName(u"auditPerUser"_s);
    const std::string id = userId.toStdString();
    const std::tuple<const char*, QString, QWidget* (*)(const ordered_json&)> sections[] = {
        {"narratives", u"Narratives"_s, narrativesBody},
        {"opportunities", u"Opportunities"_s, opportunitiesBody},
        {"contentEffectiveness", u"Content Effectiveness"_s, contentBody},
        {"audienceIntelligence", u"Audience Intelligence"_s, audienceBody},
        {"recommendations", u"Recommendations"_s, recommendationsBody}};
    for (const auto& [key, title, build] : sections) {
        if (AuditRules::hasUserData(analysis, key, userId)) {
            layout->addWidget(auditSection(build(analysis[key][id]), title));
        }
    }
    return block;
}
