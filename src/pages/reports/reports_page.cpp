#include "pages/reports/reports_page.h"

#include "pages/reports/report_parts.h"
#include "state/router_state.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/strip_palette.h"
#include "theme/text_styles.h"
#include "theme/ui/button_busy_ring.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QMarginsF>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kReportsColumnWidth = 820;

QWidget* reportsCentred(QWidget* child, double maxWidth)
{
    return ReportParts::centred(child, maxWidth);
}

// The empty and error panels: centred, at most 480 wide, with 32 above and below.
QWidget* reportsPanelColumn(QWidget* panel)
{
    QBoxLayout* layout = nullptr;
    QWidget* box = ReportParts::column(&layout, 0, QMargins(0, 32, 0, 32));
    layout->addWidget(reportsCentred(panel, 480));
    layout->addStretch(1);
    return box;
}

} // namespace

ReportsPage::ReportsPage(const RouterState& state, Environment environment,
                         ScreenContextRegistrar::Lookup lookup, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_open(std::move(environment.open))
{
    setObjectName(u"ReportsPage"_s);
    const ReportRules::Kind kind = m_controller->kind();
    m_frame = ScreenFrame::install(
        this,
        {.title = ReportRules::pageTitle(kind),
         .intro =
             PageIntroCard::Params{
                 .pageId = ReportRules::introId(kind),
                 .title = u"REPORTS"_s,
                 .description = ReportRules::introDescription(kind),
                 .eyebrow = u"What are"_s,
                 .example = ReportRules::introExample(kind),
             },
         // The content list scrolls itself.
         .scrollable = false,
         .states = {
             .loading =
                 [] {
                     QBoxLayout* layout = nullptr;
                     QWidget* box = ReportParts::column(&layout, 16, QMargins(0, 16, 0, 16));
                     for (int i = 0; i < 3; ++i) {
                         auto* tile =
                             new SkeletonBlock({SkeletonShape::bar(QRectF(0, 0, 0, 140), 6)},
                                               SkeletonStyles::reportBar, 140);
                         tile->setFixedHeight(140);
                         layout->addWidget(tile);
                     }
                     layout->addStretch(1);
                     return reportsCentred(box, kReportsColumnWidth);
                 },
             .empty =
                 [this] {
                     const ReportRules::Kind shown = m_controller->kind();
                     auto* panel = new ElegantCard(CardStyles::reportState);
                     panel->setObjectName(u"reportsEmpty"_s);
                     panel->bodyLayout()->addWidget(
                         ReportParts::text(u"NOTHING HERE YET"_s, TextStyles::sectionLabel,
                                           ReportParts::tertiary(), "reportsEmptyLabel"));
                     panel->bodyLayout()->addWidget(
                         ReportParts::text(ReportRules::emptyText(shown), TextStyles::bodyMedium,
                                           ReportParts::secondary(), "reportsEmptyText"));
                     if (shown == ReportRules::Kind::mentions) {
                         // The compile button follows the compiling flag itself.
                         panel->bodyLayout()->addWidget(buildCompileButton(), 0, Qt::AlignLeft);
                     }
                     return reportsPanelColumn(panel);
                 },
             .error =
                 [](const QString& message, std::function<void()> retry) {
                     auto* panel = new ElegantCard(CardStyles::reportState);
                     panel->setObjectName(u"reportsError"_s);
                     panel->bodyLayout()->addWidget(
                         ReportParts::text(message, TextStyles::cardHeading, ReportParts::primary(),
                                           "reportsErrorTitle"));
                     auto* again = new TextActionButton(
                         u"Try again"_s, TextStyles::labelLarge,
                         [](const QWidget* w) {
                             return AppTheme::accentAdapted(w, AppTheme::infoClr(w));
                         },
                         std::move(retry));
                     again->setObjectName(u"reportsRetry"_s);
                     again->setAccessibleName(u"Try again"_s);
                     panel->bodyLayout()->addWidget(again, 0, Qt::AlignLeft);
                     return reportsPanelColumn(panel);
                 },
             .content = [this] { return buildContent(); },
         }});
    m_states = m_frame->states();
    m_states->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    PhaseSource phases;
    phases.phase = [controller = m_controller.get()] { return pagePhaseOf(controller->phase()); };
    phases.errorText = [] { return u"I couldn't load your reports."_s; };
    phases.retry = [this] { AsyncErrors::detach(m_controller->load()); };
    // The rows are built anew from the index on every change that shows them.
    phases.rebuildContent = true;
    m_frame->bind(m_controller.get(), std::move(phases));

    connect(m_controller.get(), &ReportsIndexController::toast, this,
            [this](bool success, const QString& title, const QString& message) {
                ReportParts::showToast(this, success, title, message);
            });
    ReportsIndexController* controller = m_controller.get();
    ScreenContextRegistrar::BuildScreenSnapshot build = [controller] {
        return std::optional<ScreenSnapshot>(controller->snapshot());
    };
    m_screenContext = ReportParts::screenContext(this, std::move(lookup), state, std::move(build));
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

ReportsPage::~ReportsPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
    m_screenContext.reset();
    m_controller.reset();
}

void ReportsPage::open(const QString& location)
{
    if (!location.isEmpty() && m_open) {
        m_open(location);
    }
}

void ReportsPage::toggleRegion(const QString& region)
{
    if (!m_openRegions.remove(region)) {
        m_openRegions.insert(region);
    }
    if (!m_list || m_states->phase() != PageStates::Phase::content) {
        m_states->showContent(true);
        return;
    }
    // Only the region's own rows change: its header (the chevron) and what lies under it; the
    // rows around keep their place and the list its scroll position.
    std::vector<ContentRow> rows = contentRows();
    const auto first = [&region](const std::vector<ContentRow>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].region == region) {
                return int(i);
            }
        }
        return -1;
    };
    const auto count = [&region](const std::vector<ContentRow>& list) {
        return int(std::count_if(list.begin(), list.end(), [&region](const ContentRow& row) {
            return row.region == region;
        }));
    };
    const int from = first(m_rows);
    const int removed = count(m_rows);
    const int inserted = count(rows);
    m_rows = std::move(rows);
    if (from < 0) {
        m_list->resetRows(int(m_rows.size()));
        return;
    }
    m_list->replaceRows(from, removed, inserted);
}

void ReportsPage::pickPeriodAndCompile(QWidget* anchor)
{
    if (m_controller->isCompiling()) {
        return;
    }
    QList<ElegantPopupItem> items;
    for (const auto& [label, value] : ReportRules::dossierPeriods()) {
        ElegantPopupItem item;
        item.value = value;
        item.label = label;
        item.icon = AppIcons::calendar;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = 260;
    showElegantPopup(
        anchor, std::move(items), this,
        [this](const QVariant& value) {
            AsyncErrors::detach(m_controller->compileSelfDossier(value.toString()));
        },
        options);
}

QWidget* ReportsPage::buildCompileButton()
{
    auto* button = new PrimaryButton(u"Compile mine now"_s);
    button->setObjectName(u"reportsCompile"_s);
    button->setAccessibleName(u"Compile mine now"_s);
    // While a compile runs the button is disabled and a 16-pixel white ring takes the label's
    // place.
    auto* busy = new ButtonBusyRing(button, u"Compile mine now"_s);
    busy->ring()->setObjectName(u"reportsCompileRing"_s);
    const auto follow = [this, button, busy] {
        const bool compiling = m_controller->isCompiling();
        busy->setBusy(compiling);
        if (compiling) {
            button->setOnPressed({});
        } else {
            button->setOnPressed([this, button] { pickPeriodAndCompile(button); });
        }
    };
    follow();
    connect(m_controller.get(), &ReportsIndexController::changed, button, follow);
    return button;
}

QWidget* ReportsPage::buildContent()
{
    // The lists can run to hundreds of cards: only the rows near the view are built.
    m_rows = contentRows();
    auto* list = new LazyListView;
    list->setObjectName(u"reportsList"_s);
    list->setPadding(QMarginsF(0, 16, 0, 32));
    list->setBandRule([](double available) { return std::min(available, kReportsColumnWidth); });
    list->setRowBuilder([this](int index) { return buildContentRow(index); });
    list->resetRows(int(m_rows.size()));
    m_list = list;
    return list;
}

std::vector<ReportsPage::ContentRow> ReportsPage::contentRows()
{
    using ReportRules::Kind;
    constexpr int kGap = 20;
    std::vector<ContentRow> rows;
    switch (m_controller->kind()) {
    case Kind::mentions:
        rows.push_back({[this] {
                            auto* bar = new ElegantCard(CardStyles::reportRow);
                            bar->setObjectName(u"reportsCompileBar"_s);
                            bar->bodyLayout()->addWidget(
                                ReportParts::text(u"Want a fresh dossier on top of these?"_s,
                                                  TextStyles::bodyMedium),
                                1, Qt::AlignVCenter);
                            bar->bodyLayout()->addWidget(buildCompileButton(), 0, Qt::AlignVCenter);
                            return static_cast<QWidget*>(bar);
                        },
                        0,
                        {}});
        for (const SpecialReportItem& item : m_controller->specialRows()) {
            rows.push_back({[this, item] { return buildSpecialCard(item); }, kGap - 4, {}});
        }
        break;
    case Kind::socialMedia:
        for (const SpecialReportItem& item : m_controller->specialRows()) {
            rows.push_back({[this, item] { return buildSpecialCard(item); }, kGap, {}});
        }
        break;
    case Kind::subjects:
        appendSubjectRows(rows);
        break;
    case Kind::goals:
        for (const GoalReportRow& goal : m_controller->index().goals) {
            rows.push_back({[this, goal] {
                                return buildStripCard(
                                    goal.goalId, goal.goalName,
                                    goal.anchorSubjectName.isEmpty()
                                        ? QString()
                                        : u"on "_s + goal.anchorSubjectName,
                                    ReportRules::stripLines(goal.yesterday, goal.lastWeek,
                                                            goal.lastMonth, goal.olderCount));
                            },
                            kGap,
                            {}});
        }
        break;
    }
    if (!rows.empty()) {
        rows.front().gap = 0;
    }
    return rows;
}

void ReportsPage::appendSubjectRows(std::vector<ContentRow>& rows)
{
    const ReportRules::SubjectGroups groups =
        ReportRules::groupSubjects(m_controller->index().subjects);
    const auto card = [this](const SubjectReportRow& row) {
        return buildStripCard(
            row.subjectId, row.subjectName,
            row.subjectCategory.isEmpty() ? QString()
                                          : ReportRules::humanCategory(row.subjectCategory),
            ReportRules::stripLines(row.yesterday, row.lastWeek, row.lastMonth, row.olderCount));
    };
    for (auto it = groups.regions.cbegin(); it != groups.regions.cend(); ++it) {
        const QString region = it.key();
        const QMap<QString, QList<SubjectReportRow>>& districts = it.value();
        qsizetype count = 0;
        for (const auto& inDistrict : districts) {
            count += inDistrict.size();
        }
        rows.push_back(
            {[this, region, count] { return buildRegionHeader(region, count); }, 16, region});
        if (!m_openRegions.contains(region)) {
            continue;
        }
        for (auto district = districts.cbegin(); district != districts.cend(); ++district) {
            const QString name = district.key();
            rows.push_back({[name] {
                                return static_cast<QWidget*>(ReportParts::text(
                                    name, ReportParts::sized(12, 600).withSpacing(0.6),
                                    ReportParts::tertiary(), "reportsDistrict"));
                            },
                            12, region});
            for (const SubjectReportRow& row : district.value()) {
                rows.push_back({[card, row] { return card(row); }, 8, region});
            }
        }
    }
    for (const SubjectReportRow& row : groups.ungrouped) {
        rows.push_back({[card, row] { return card(row); }, 20, {}});
    }
}

QWidget* ReportsPage::buildContentRow(int index)
{
    if (index < 0 || index >= int(m_rows.size())) {
        return new QWidget;
    }
    const ContentRow& row = m_rows.at(size_t(index));
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, row.gap, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(row.build());
    return box;
}

QWidget* ReportsPage::buildRegionHeader(const QString& region, qsizetype count)
{
    const bool open = m_openRegions.contains(region);
    QBoxLayout* headerRow = nullptr;
    QWidget* header = ReportParts::row(&headerRow, 8);
    QBoxLayout* titles = nullptr;
    QWidget* titleBox = ReportParts::column(&titles, 2);
    titles->addWidget(ReportParts::text(region, ReportParts::sized(20, 600), ReportParts::primary(),
                                        "reportsRegionName"));
    titles->addWidget(ReportParts::text(ReportRules::subjectCountLabel(count),
                                        TextStyles::bodySmall, ReportParts::tertiary(),
                                        "reportsRegionCount"));
    headerRow->addWidget(titleBox, 1);
    headerRow->addWidget(new LineIconView(open ? AppIcons::chevronDown : AppIcons::chevronRight, 20,
                                          ReportParts::tertiary()));
    auto* tap = new ElegantCard(CardStyles::reportInset);
    tap->setOnTap([this, region] { toggleRegion(region); });
    tap->setAccessibleName(region);
    tap->setObjectName(u"reportsRegion"_s);
    tap->bodyLayout()->addWidget(header);
    return tap;
}

QWidget* ReportsPage::buildStripCard(const QString& key, const QString& name,
                                     const QString& caption,
                                     const QList<ReportRules::StripLine>& lines)
{
    const QColor colour = stripColorFor(key);
    auto* stripCard = new ElegantCard(CardStyles::report);
    stripCard->setObjectName(u"reportsStripCard"_s);
    stripCard->bodyLayout()->addWidget(ReportParts::text(
        name, ReportParts::sized(20, 600), ReportParts::primary(), "reportsCardName"));
    if (!caption.isEmpty()) {
        stripCard->bodyLayout()->addWidget(ReportParts::text(
            caption, TextStyles::bodySmall, ReportParts::tertiary(), "reportsCardCaption"));
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ReportRules::StripLine& line = lines.at(i);
        const bool opens = !line.reportId.isEmpty();
        QBoxLayout* rowLayout = nullptr;
        QWidget* content = ReportParts::row(&rowLayout, 12);
        const QColor stripeColour = line.active ? colour : AppTheme::withOpacity(colour, 0.35);
        auto* marker = new DecoratedTapSurface(Qt::Vertical, {}, [stripeColour](const QWidget*) {
            BoxDecoration decoration;
            decoration.fill = stripeColour;
            decoration.radius = CornerRadii::all(2);
            return decoration;
        });
        marker->setFixedSize(4, 20);
        rowLayout->addWidget(marker, 0, Qt::AlignTop);
        StyledTextLabel* label = ReportParts::text(
            line.label, ReportParts::sized(16, 600),
            line.active ? ReportParts::primary() : ReportParts::tertiary(), "reportsStripLabel");
        label->setFixedWidth(100);
        rowLayout->addWidget(label, 0, Qt::AlignTop);
        StyledTextLabel* summary = ReportParts::text(
            line.text, TextStyles::bodyMedium,
            line.active ? ReportParts::secondary() : ReportParts::tertiary(), "reportsStripText");
        summary->setMaxLines(2);
        rowLayout->addWidget(summary, 1);
        if (opens) {
            rowLayout->addWidget(
                new LineIconView(AppIcons::chevronRight, 16, ReportParts::tertiary()), 0,
                Qt::AlignVCenter);
            auto* tap = new DecoratedTapSurface(Qt::Vertical, QMarginsF(0, 4, 0, 4),
                                                [](const QWidget*) { return BoxDecoration{}; });
            tap->box()->addWidget(content);
            tap->setOnTap([this, id = line.reportId] { open(ReportRules::reportLocation(id)); });
            tap->setAccessibleName(line.label + u": "_s + line.text);
            tap->setObjectName(u"reportsStripRow"_s);
            stripCard->bodyLayout()->addWidget(tap);
        } else {
            content->setObjectName(u"reportsStripRow"_s);
            stripCard->bodyLayout()->addWidget(content);
        }
    }
    return stripCard;
}

QWidget* ReportsPage::buildSpecialCard(const SpecialReportItem& item)
{
    const QColor colour = stripColorFor(item.id);
    auto* special = new ElegantCard(CardStyles::reportRow);
    special->setAccentBar(ReportParts::fixed(colour));
    special->setOnTap([this, route = item.detailRoute] { open(route); });
    special->setAccessibleName(item.title);
    special->setObjectName(u"reportsSpecialCard"_s);
    QBoxLayout* texts = nullptr;
    QWidget* textBox = ReportParts::column(&texts, 4);
    texts->addWidget(ReportParts::text(item.capabilityLabel,
                                       ReportParts::sized(12, 600).withSpacing(0.6),
                                       ReportParts::tertiary(), "reportsSpecialLabel"));
    StyledTextLabel* title = ReportParts::text(item.title, ReportParts::sized(16, 600),
                                               ReportParts::primary(), "reportsSpecialTitle");
    title->setMaxLines(2);
    texts->addWidget(title);
    if (item.subtitle && !item.subtitle->isEmpty()) {
        StyledTextLabel* subtitle =
            ReportParts::text(*item.subtitle, TextStyles::bodyMedium, ReportParts::secondary(),
                              "reportsSpecialSubtitle");
        subtitle->setMaxLines(2);
        texts->addWidget(subtitle);
    }
    special->bodyLayout()->addWidget(textBox, 1);
    special->bodyLayout()->addWidget(
        new LineIconView(AppIcons::chevronRight, 18, ReportParts::tertiary()), 0, Qt::AlignVCenter);
    return special;
}
