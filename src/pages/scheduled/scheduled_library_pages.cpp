#include "pages/scheduled/scheduled_library_pages.h"

#include "pages/scheduled/scheduled_page_parts.h"
#include "state/scheduled/library_controllers.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/kit/screen_layout.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/template_library_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/page_pop_value.h"
#include "theme/ui/pagination/pull_to_refresh.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// "Added", a spinner while this entry is added, else "+ Add" (disabled while another is).
template <typename Entry, typename Controller>
QWidget* libraryAddAffordance(QPointer<Controller> controller, const Entry& entry,
                              const QString& tooltip)
{
    if (entry.imported()) {
        return new ElegantToneChip(u"Added"_s, ElegantTone::success);
    }
    const std::optional<QString> adding = controller ? controller->addingTag() : std::nullopt;
    if (adding == entry.tag()) {
        auto* spinner = new IndeterminateSpinner(16, 2);
        spinner->setAccessibleName(u"Adding"_s);
        return spinner;
    }
    const QString tag = entry.tag();
    std::function<void()> add;
    if (!adding) {
        add = [controller, tag] {
            if (controller) {
                AsyncErrors::detach(controller->add(tag));
            }
        };
    }
    auto* button = new TextActionButton(
        u"+ Add"_s, TextStyles::actionLabel,
        [](const QWidget* w) { return AppTheme::tokens(w).accent; }, std::move(add));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setObjectName(u"libraryAdd"_s);
    return button;
}

QWidget* libraryMeta(const QString& text)
{
    return new StyledTextLabel(text, TextStyles::caption, AppTheme::txtTertiary);
}

} // namespace

// ---- Check-in library

CheckinLibraryPage::CheckinLibraryPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"CheckinLibraryPage"_s);
    CheckinLibraryController* c = m_env.controller.get();
    TemplateLibraryScaffold::Params params;
    m_scaffold = new TemplateLibraryScaffold(std::move(params));
    ScheduledParts::column(this, 0)->addWidget(m_scaffold);
    connect(c, &ScheduledScreen::changed, this, [this] { refresh(); });
    ScheduledParts::feedbackToasts(this, c);
    refresh();
    AsyncErrors::detach(c->load());
}

CheckinLibraryPage::~CheckinLibraryPage() = default;

void CheckinLibraryPage::refresh()
{
    QPointer<CheckinLibraryController> c(m_env.controller.get());
    TemplateLibraryEntries::Accessors<CheckinLibraryEntry> with;
    with.titleOf = [](const CheckinLibraryEntry& e) { return e.title(); };
    with.summaryOf = [](const CheckinLibraryEntry& e) { return e.summary(); };
    with.categoryOf = [](const CheckinLibraryEntry& e) { return e.category(); };
    with.metaLineBuilder = [](QWidget*, const CheckinLibraryEntry& e) {
        return libraryMeta(e.cadenceLabel());
    };
    with.actionBuilder = [c](QWidget*, const CheckinLibraryEntry& e) {
        return libraryAddAffordance(c, e, u"Add to my check-ins"_s);
    };
    TemplateLibraryScaffold::Params params;
    params.title = u"Check-in library"_s;
    params.description = u"Ready-made check-ins for your line of work. Add one and turn it on "
                         u"when you're ready, and I'll handle the rest."_s;
    params.introId = u"routines.library"_s;
    params.searchHint = u"Search check-ins"_s;
    params.icon = AppIcons::alarmClock;
    params.entries = TemplateLibraryEntries::of(controller().entries(), with);
    params.loading = controller().isLoading();
    params.error = controller().error();
    params.onRefresh = PullToRefresh::whileAlive(c, [c] { return c->load(true); });
    m_scaffold->setParams(std::move(params));
}

// ---- Follow-up plan library

FollowUpPlanLibraryPage::FollowUpPlanLibraryPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"FollowUpPlanLibraryPage"_s);
    FollowUpPlanLibraryController* c = m_env.controller.get();
    m_scaffold = new TemplateLibraryScaffold(TemplateLibraryScaffold::Params{});
    ScheduledParts::column(this, 0)->addWidget(m_scaffold);
    connect(c, &ScheduledScreen::changed, this, [this] { refresh(); });
    ScheduledParts::feedbackToasts(this, c);
    refresh();
    AsyncErrors::detach(c->load());
}

FollowUpPlanLibraryPage::~FollowUpPlanLibraryPage() = default;

void FollowUpPlanLibraryPage::refresh()
{
    QPointer<FollowUpPlanLibraryController> c(m_env.controller.get());
    QPointer<FollowUpPlanLibraryPage> self(this);
    TemplateLibraryEntries::Accessors<FollowUpPlanLibraryEntry> with;
    with.titleOf = [](const FollowUpPlanLibraryEntry& e) { return e.title(); };
    with.summaryOf = [](const FollowUpPlanLibraryEntry& e) { return e.summary(); };
    with.categoryOf = [](const FollowUpPlanLibraryEntry& e) { return e.category(); };
    with.metaLineBuilder = [](QWidget*, const FollowUpPlanLibraryEntry& e) {
        return libraryMeta(ScheduledRules::emailCountLabel(e.stepCount()));
    };
    with.actionBuilder = [c](QWidget*, const FollowUpPlanLibraryEntry& e) {
        return libraryAddAffordance(c, e, u"Add to my follow-up plans"_s);
    };
    with.onOpen = [self](const FollowUpPlanLibraryEntry& e) {
        if (self) {
            AsyncErrors::detach(self->openReadView(e));
        }
    };
    TemplateLibraryScaffold::Params params;
    params.title = u"Follow-up plan library"_s;
    params.description = u"Ready-made follow-up plans. Add one, then ask me in chat to enroll the "
                         u"people you are waiting on."_s;
    params.introId = u"sequences.library"_s;
    params.searchHint = u"Search follow-up plans"_s;
    params.icon = AppIcons::send;
    params.entries = TemplateLibraryEntries::of(controller().entries(), with);
    params.loading = controller().isLoading();
    params.error = controller().error();
    params.onRefresh = PullToRefresh::whileAlive(c, [c] { return c->load(true); });
    m_scaffold->setParams(std::move(params));
}

QCoro::Task<void> FollowUpPlanLibraryPage::openReadView(FollowUpPlanLibraryEntry entry)
{
    if (!m_env.openReadView) {
        co_return;
    }
    QPointer<FollowUpPlanLibraryPage> self(this);
    auto opening = m_env.openReadView(entry);
    const std::optional<QVariant> result = co_await std::move(opening);
    if (!self || !result || !result->toBool()) {
        co_return;
    }
    auto reloading = self->controller().load(true);
    co_await std::move(reloading);
}

// ---- Read view

QWidget* scheduledPlanSteps(const QList<ScheduledPlanStep>& steps, bool stopOnReply)
{
    auto* box = new QWidget;
    auto* column = ScheduledParts::column(box, 10);
    column->addWidget(new ElegantSectionLabel(u"The plan"_s));
    if (steps.isEmpty()) {
        auto* none = new StyledTextLabel(u"This plan has no steps yet."_s, TextStyles::cardText,
                                         AppTheme::txtSecondary);
        none->setObjectName(u"planNoSteps"_s);
        column->addWidget(none);
    } else {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(chips, 6, 6);
        for (const ScheduledPlanStep& step : steps) {
            wrap->addWidget(new ElegantToneChip(
                u"Day "_s + QString::number(ScheduledRules::stepDay(step.offsetMinutes)),
                ElegantTone::info));
        }
        column->addWidget(chips);
        for (const ScheduledPlanStep& step : steps) {
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(12);
            auto* day = new StyledTextLabel(
                u"Day "_s + QString::number(ScheduledRules::stepDay(step.offsetMinutes)),
                TextStyles::labelStrong);
            day->setFixedWidth(56);
            row->addWidget(day, 0, Qt::AlignTop);
            const QString brief = step.brief.value_or(QString()).trimmed();
            auto* text = new StyledTextLabel(brief.isEmpty() ? u"A gentle nudge."_s : brief,
                                             TextStyles::cardText, AppTheme::txtSecondary);
            text->setWordWrap(true);
            text->setObjectName(u"planStepBrief"_s);
            row->addWidget(text, 1);
            column->addWidget(line);
        }
    }
    auto* rule = new StyledTextLabel(stopOnReply ? u"Stops automatically for anyone who replies."_s
                                                 : u"Keeps going even after someone replies."_s,
                                     TextStyles::note.withItalic(), AppTheme::txtTertiary);
    rule->setObjectName(u"planStopRule"_s);
    column->addWidget(rule);
    return new ElegantCard(box);
}

FollowUpPlanLibraryReadPage::FollowUpPlanLibraryReadPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"FollowUpPlanLibraryReadPage"_s);
    QPointer<FollowUpPlanLibraryReadPage> self(this);
    PageStates::Builders builders;
    builders.loading = [] { return ScheduledParts::loadingBody(1, 4); };
    builders.error = [](const QString& message, std::function<void()>) -> QWidget* {
        return Kit::column({.margins = {16, 16, 16, 16}},
                           {cardedStateCard({.icon = AppIcons::triangleExclamationPoint,
                                             .message = message,
                                             .messageName = u"scheduledErrorText"_s},
                                            StateCardStyles::inlineAccentWarning),
                            Kit::stretch()});
    };
    builders.content = [self]() -> QWidget* { return self ? self->buildContent() : new QWidget; };
    m_frame = ScreenFrame::install(this, {.title = controller().title(),
                                          .showBack = true,
                                          .onBack =
                                              [self] {
                                                  if (self) {
                                                      self->close();
                                                  }
                                              },
                                          .fullWidth = true,
                                          .states = std::move(builders)});
    m_states = m_frame->states();
    m_states->setObjectName(u"scheduledStates"_s);
    FollowUpPlanReadController* c = m_env.controller.get();
    ScheduledParts::followRecord(this, m_frame, c, loadPhasesOf(c));
}

FollowUpPlanLibraryReadPage::~FollowUpPlanLibraryReadPage()
{
    disconnect(m_env.controller.get(), nullptr, this, nullptr);
}

void FollowUpPlanLibraryReadPage::close()
{
    RouterNavigator* navigator = RouterNavigator::nearestOf(this);
    if (!navigator || !navigator->canPop()) {
        return;
    }
    QWidget* top = navigator->topWidget();
    // The page the navigator holds may be a frame around this one.
    PagePopValue::set(this, controller().isAdded());
    if (top) {
        PagePopValue::set(top, controller().isAdded());
    }
    navigator->pop();
}

QWidget* FollowUpPlanLibraryReadPage::buildContent()
{
    const FollowUpPlanReadController& c = controller();
    QPointer<FollowUpPlanReadController> controller(m_env.controller.get());
    auto* content = new QWidget;
    auto* column = ScheduledParts::column(content, 14);
    column->setContentsMargins(0, 8, 0, 24);
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->addWidget(new ElegantToneChip(c.categoryLabel(), ElegantTone::neutral), 0,
                       Qt::AlignVCenter);
    headRow->addStretch(1);
    if (c.isAdded()) {
        headRow->addWidget(new ElegantToneChip(u"Added"_s, ElegantTone::success));
    } else {
        auto* add = new PrimaryButton(c.isAdding() ? QString() : u"Add this plan"_s, [controller] {
            if (controller) {
                AsyncErrors::detach(controller->add());
            }
        });
        add->setAccessibleName(u"Add this plan"_s);
        add->setObjectName(u"readAddPlan"_s);
        add->setEnabled(!c.isAdding());
        if (c.isAdding()) {
            auto* spinner = new IndeterminateSpinner(14, 2, add);
            spinner->move(16, 10);
        }
        headRow->addWidget(add);
    }
    column->addWidget(head);
    const FollowUpPlanLibraryDetail& detail = *c.detail();
    const QString summary = detail.summary().trimmed();
    if (!summary.isEmpty()) {
        auto* text = new StyledTextLabel(summary, TextStyles::bodyMedium, AppTheme::txtSecondary);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    QList<ScheduledPlanStep> steps;
    for (const FollowUpPlanLibraryStep& step : detail.steps()) {
        steps.append({step.offsetMinutes(), step.brief()});
    }
    column->addWidget(scheduledPlanSteps(steps, detail.stopOnReply()));
    column->addStretch(1);
    return ScheduledParts::list(
        1, [content](int) { return content; }, 0);
}
