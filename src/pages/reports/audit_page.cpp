#include "pages/reports/audit_page.h"

#include "pages/reports/report_parts.h"
#include "state/reports/audit_rules.h"
#include "state/router_state.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme//app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "utils/async_errors.h"

#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

ElegantTone auditToneOf(AuditRules::StatusTone tone)
{
    switch (tone) {
    case AuditRules::StatusTone::good:
        return ElegantTone::success;
    case AuditRules::StatusTone::bad:
        return ElegantTone::critical;
    case AuditRules::StatusTone::watch:
        break;
    }
    return ElegantTone::warning;
}

ReportParts::ColorSource auditAccent()
{
    return [](const QWidget* w) { return AppTheme::accentAdapted(w, AppTheme::infoClr(w)); };
}

// A report chip named `name`, picked when `selected`, that runs `onTap`.
ElegantToneChip* auditChip(const QString& label, bool selected, std::function<void()> onTap,
                           const char* name)
{
    auto* chip =
        new ElegantToneChip(label, selected ? ChipStyles::reportPicked : ChipStyles::report);
    chip->setObjectName(QString::fromLatin1(name));
    chip->setOnTap(std::move(onTap));
    return chip;
}

} // namespace

AuditPage::AuditPage(const RouterState& state, Environment environment,
                     ScreenContextRegistrar::Lookup lookup, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_open(std::move(environment.open))
{
    setObjectName(u"AuditPage"_s);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Competitive Intelligence"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"audit"_s,
                 .title = u"SM audit"_s,
                 .description = u"A point-in-time scan of your social accounts and your "
                                "competitors' \u2014 what's working, what's missing."_s,
                 .eyebrow = u"What is your"_s,
                 .example = u"your competitors are posting 4\u00d7 more than you on Instagram; "
                            "you're missing a YouTube presence entirely."_s,
             },
         .showBack = true,
         .scrollable = true,
         .actions = {{.icon = AppIcons::refreshCw,
                      .tooltip = u"Refresh"_s,
                      .accessibleName = u"Refresh"_s,
                      .onPressed = [this] { AsyncErrors::detach(m_controller->load()); },
                      .objectName = u"auditRefresh"_s}},
         .states = {
             .loading =
                 [] {
                     QBoxLayout* layout = nullptr;
                     QWidget* box = ReportParts::column(&layout, 16, QMargins(0, 16, 0, 16));
                     auto* hero = new ElegantCard(CardStyles::reportPlaceholder);
                     hero->bodyLayout()->addWidget(
                         new SkeletonLine(220, 20, SkeletonStyles::reportBar));
                     hero->bodyLayout()->addWidget(
                         new SkeletonLine(320, 14, SkeletonStyles::reportBar));
                     hero->bodyLayout()->addWidget(
                         new SkeletonLine(0, 44, SkeletonStyles::reportBar));
                     hero->bodyLayout()->addWidget(
                         new SkeletonLine(160, 14, SkeletonStyles::reportBar));
                     layout->addWidget(hero);
                     layout->addWidget(new SkeletonLine(120, 14, SkeletonStyles::reportBar));
                     for (int i = 0; i < 3; ++i) {
                         auto* tile =
                             new SkeletonBlock({SkeletonShape::bar(QRectF(0, 0, 0, 72), 8)},
                                               SkeletonStyles::reportBar, 72);
                         tile->setFixedHeight(72);
                         layout->addWidget(tile);
                     }
                     layout->addStretch(1);
                     return box;
                 },
             .content = [this] { return buildContent(); },
         }});
    m_states = m_frame->states();
    // Every change shows the audits anew once the read is over.
    PhaseSource phases;
    phases.phase = [controller = m_controller.get()] {
        return controller->isLoading() ? PageStates::Phase::loading : PageStates::Phase::content;
    };
    phases.rebuildContent = true;
    m_frame->bind(m_controller.get(), std::move(phases));
    connect(m_controller.get(), &AuditController::toast, this,
            [this](bool success, const QString& title, const QString& message) {
                ReportParts::showToast(this, success, title, message);
            });
    AuditController* controller = m_controller.get();
    ScreenContextRegistrar::BuildScreenSnapshot build = [controller] {
        return std::optional<ScreenSnapshot>(controller->snapshot());
    };
    m_screenContext = ReportParts::screenContext(this, std::move(lookup), state, std::move(build));
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

AuditPage::~AuditPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
    m_screenContext.reset();
    m_controller.reset();
}

QWidget* AuditPage::buildContent()
{
    QBoxLayout* layout = nullptr;
    QWidget* box = ReportParts::column(&layout, 16, QMargins(0, 16, 0, 32));
    box->setObjectName(u"auditContent"_s);
    layout->addWidget(buildHero());
    if (m_controller->reports().isEmpty()) {
        ElegantEmptyState::Options empty;
        empty.icon = AppIcons::fileText;
        empty.title = u"No audits yet"_s;
        empty.message = u"Your intelligence reports will appear here."_s;
        auto* state = new ElegantEmptyState(empty);
        state->setObjectName(u"auditEmpty"_s);
        layout->addWidget(state);
    } else {
        layout->addWidget(ReportParts::text(u"PAST AUDITS"_s, TextStyles::sectionLabel,
                                            ReportParts::tertiary(), "auditPastHeading"));
        for (const AuditReport& report : m_controller->reports()) {
            layout->addWidget(buildReportCard(report));
        }
    }
    layout->addStretch(1);
    return box;
}

QWidget* AuditPage::buildHero()
{
    AuditController& c = *m_controller;
    auto* hero = new ElegantCard(CardStyles::reportHero);
    hero->setObjectName(u"auditHero"_s);
    QBoxLayout* head = nullptr;
    QWidget* headRow = ReportParts::row(&head, 12);
    head->addWidget(new LineIconView(AppIcons::target, 28, auditAccent()), 0, Qt::AlignTop);
    QBoxLayout* titles = nullptr;
    QWidget* titleBox = ReportParts::column(&titles, 2);
    titles->addWidget(ReportParts::text(u"New Intelligence Audit"_s, ReportParts::sized(18, 600)));
    titles->addWidget(
        ReportParts::text(u"AI-powered competitive analysis across your social presence"_s,
                          TextStyles::bodySmall, ReportParts::secondary()));
    head->addWidget(titleBox, 1);
    hero->bodyLayout()->addWidget(headRow);

    hero->bodyLayout()->addWidget(ReportParts::text(
        u"Analysis Period"_s, TextStyles::labelSmallStrong, ReportParts::secondary()));
    QBoxLayout* chips = nullptr;
    QWidget* chipRow = ReportParts::row(&chips, 8);
    const QList<std::pair<QString, QString>> presets{{u"Last 7 days"_s, u"7d"_s},
                                                     {u"Last 14 days"_s, u"14d"_s},
                                                     {u"Last 30 days"_s, u"30d"_s},
                                                     {u"Custom"_s, u"custom"_s}};
    for (const auto& [label, key] : presets) {
        chips->addWidget(auditChip(
            label, c.preset() == key,
            [this, key = key] {
                if (key == u"custom") {
                    m_controller->chooseCustom();
                } else {
                    m_controller->selectPreset(key);
                }
            },
            "auditRangeChip"));
    }
    chips->addStretch(1);
    hero->bodyLayout()->addWidget(chipRow);

    if (c.isCustomShown()) {
        const QLocale locale = QLocale::c();
        QBoxLayout* dates = nullptr;
        QWidget* dateRow = ReportParts::row(&dates, 8);
        dates->addWidget(auditChip(
            locale.toString(c.rangeStart(), u"MMM d, yyyy"_s), false,
            [this] { AsyncErrors::detach(pickStart()); }, "auditStart"));
        dates->addWidget(
            ReportParts::text(u"\u2014"_s, TextStyles::bodyMedium, ReportParts::secondary()));
        dates->addWidget(auditChip(
            locale.toString(c.rangeEnd(), u"MMM d, yyyy"_s), false,
            [this] { AsyncErrors::detach(pickEnd()); }, "auditEnd"));
        dates->addStretch(1);
        hero->bodyLayout()->addWidget(dateRow);
    }

    auto* toggle = new ElegantCard(CardStyles::reportToggleRow);
    toggle->setOnTap([this] { m_controller->toggleIncludeCompetitors(); });
    toggle->setAccessibleName(u"Include competitor analysis"_s);
    toggle->setObjectName(u"auditInclude"_s);
    toggle->setProperty("checked", c.includeCompetitors());
    toggle->bodyLayout()->addWidget(
        new LineIconView(c.includeCompetitors() ? AppIcons::circleCheck : AppIcons::circle, 20,
                         c.includeCompetitors() ? auditAccent() : ReportParts::tertiary()));
    toggle->bodyLayout()->addWidget(
        ReportParts::text(u"Include competitor analysis"_s, TextStyles::bodyMedium), 1);
    hero->bodyLayout()->addWidget(toggle);
    if (c.includeCompetitors()) {
        if (c.competitors().isEmpty()) {
            hero->bodyLayout()->addWidget(ReportParts::text(
                u"No competitors configured. All active competitors will be included "
                "automatically."_s,
                TextStyles::bodySmall.withWeight(400).withItalic(), ReportParts::secondary(),
                "auditNoCompetitors"));
        } else {
            hero->bodyLayout()->addWidget(buildCompetitors());
        }
    }

    auto* generate = new PrimaryButton(u"Generate Intelligence Audit"_s);
    generate->setObjectName(u"auditGenerate"_s);
    generate->setAccessibleName(u"Generate Intelligence Audit"_s);
    generate->setWidth(PrimaryButton::kFill);
    if (c.isTriggering()) {
        generate->setOnPressed({});
    } else {
        generate->setOnPressed([this] { AsyncErrors::detach(m_controller->trigger()); });
    }
    hero->bodyLayout()->addWidget(generate);
    return hero;
}

QWidget* AuditPage::buildCompetitors()
{
    AuditController& c = *m_controller;
    auto* box = new ElegantCard(CardStyles::reportInset);
    box->setObjectName(u"auditCompetitors"_s);
    QBoxLayout* head = nullptr;
    QWidget* headRow = ReportParts::row(&head, 8);
    head->addWidget(ReportParts::text(u"Competitors"_s, TextStyles::labelSmallStrong), 1);
    const QString link = c.allSelected() ? u"Deselect all"_s : u"Select all"_s;
    auto* toggle = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(4, 2, 4, 2),
                                           [](const QWidget*) { return BoxDecoration{}; });
    toggle->setObjectName(u"auditSelectAll"_s);
    toggle->box()->addWidget(ReportParts::text(link, TextStyles::labelMedium, auditAccent()));
    toggle->setOnTap([this] { m_controller->toggleSelectAll(); });
    toggle->setAccessibleName(link);
    head->addWidget(toggle);
    box->bodyLayout()->addWidget(headRow);
    QBoxLayout* chips = nullptr;
    QWidget* chipColumn = ReportParts::column(&chips, 6);
    for (const Competitor& row : c.competitors()) {
        const bool selected = c.selectedIds().contains(row.competitorUserId);
        ElegantToneChip* chip = auditChip(
            row.name + u"  "_s + row.platform.toLower(), selected,
            [this, id = row.competitorUserId] { m_controller->toggleCompetitor(id); },
            "auditCompetitorChip");
        static_cast<QBoxLayout*>(chip->layout())
            ->insertWidget(
                0, new LineIconView(selected ? AppIcons::squareCheckBig : AppIcons::square, 16,
                                    selected ? auditAccent() : ReportParts::tertiary()));
        chips->addWidget(chip, 0, Qt::AlignLeft);
    }
    box->bodyLayout()->addWidget(chipColumn);
    return box;
}

QWidget* AuditPage::buildReportCard(const AuditReport& report)
{
    const AuditRules::StatusTone tone = AuditRules::statusTone(report.status());
    auto* reportCard = new ElegantCard(CardStyles::reportTight);
    reportCard->setOnTap([this, id = report.id()] {
        if (const QString location = AuditRules::reportLocation(id);
            !location.isEmpty() && m_open) {
            m_open(location);
        }
    });
    reportCard->setAccessibleName(AuditRules::statusWord(report.status()) + u" audit, "_s +
                                  AuditRules::cardPeriod(report));
    reportCard->setObjectName(u"auditReportCard"_s);
    QBoxLayout* head = nullptr;
    QWidget* headRow = ReportParts::row(&head, 8);
    head->addWidget(new LineIconView(AppIcons::circleDot, 10, ReportParts::tone(auditToneOf(tone))),
                    0, Qt::AlignVCenter);
    head->addWidget(ReportParts::text(AuditRules::statusWord(report.status()),
                                      TextStyles::labelMedium.withWeight(600),
                                      ReportParts::tone(auditToneOf(tone)), "auditStatus"));
    head->addWidget(ReportParts::text(AuditRules::cardPeriod(report), TextStyles::bodyMedium,
                                      ReportParts::primary(), "auditPeriod"),
                    1);
    if (report.fields().userCount > 1) {
        head->addWidget(new LineIconView(AppIcons::users, 14, ReportParts::secondary()));
        head->addWidget(ReportParts::text(QString::number(report.fields().userCount),
                                          TextStyles::bodySmall, ReportParts::secondary(),
                                          "auditUserCount"));
    }
    head->addWidget(new LineIconView(AppIcons::chevronRight, 16, ReportParts::tertiary()));
    reportCard->bodyLayout()->addWidget(headRow);
    if (const std::optional<QString> summary = report.displaySummary()) {
        reportCard->bodyLayout()->addWidget(ReportParts::text(
            *summary, TextStyles::bodySmall, ReportParts::secondary(), "auditSummary", 2));
    }
    if (!report.platforms().isEmpty()) {
        QBoxLayout* platforms = nullptr;
        QWidget* platformRow = ReportParts::row(&platforms, 6);
        for (const QString& platform : report.platforms()) {
            platforms->addWidget(ReportParts::text(platform.toLower(), TextStyles::caption,
                                                   ReportParts::secondary(), "auditPlatform"));
        }
        platforms->addStretch(1);
        reportCard->bodyLayout()->addWidget(platformRow);
    }
    return reportCard;
}

QCoro::Task<void> AuditPage::pickStart()
{
    QPointer<AuditPage> self(this);
    const auto [first, last] = m_controller->startBounds();
    auto picking = showElegantDatePicker(this, first.startOfDay(), last.startOfDay(),
                                         m_controller->rangeStart());
    const std::optional<QDateTime> picked = co_await std::move(picking);
    if (self && picked) {
        self->m_controller->setCustomStart(picked->date());
    }
}

QCoro::Task<void> AuditPage::pickEnd()
{
    QPointer<AuditPage> self(this);
    const auto [first, last] = m_controller->endBounds();
    auto picking = showElegantDatePicker(this, first.startOfDay(), last.startOfDay(),
                                         m_controller->rangeEnd());
    const std::optional<QDateTime> picked = co_await std::move(picking);
    if (self && picked) {
        self->m_controller->setCustomEnd(picked->date());
    }
}
