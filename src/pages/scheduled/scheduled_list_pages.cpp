#include "pages/scheduled/scheduled_list_pages.h"

#include "pages/scheduled/scheduled_page_parts.h"
#include "state/scheduled/scheduled_list_controllers.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "theme/ui/pagination/pull_to_refresh.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first line of a row: the name, the status chip, the trailing buttons.
QWidget* listTopLine(const QString& name, ElegantToneChip* chip, QList<QWidget*> trailing)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* title = new ClampedTextLabel(name, TextStyles::rowHeading, {}, 2);
    title->setObjectName(u"scheduledRowName"_s);
    row->addWidget(title, 1);
    row->addWidget(chip, 0, Qt::AlignTop);
    for (QWidget* w : trailing) {
        row->addWidget(w, 0, Qt::AlignTop);
    }
    return line;
}

QWidget* listText(const QString& text, const TextStyle& style, ClampedTextLabel::ColorSource colour,
                  std::optional<int> lines, const QString& name)
{
    auto* label = new ClampedTextLabel(text, style, std::move(colour), lines);
    label->setObjectName(name);
    return label;
}

template <typename Page>
QWidget* listBody(Page* page, const QString& emptyLine, int count, std::function<QWidget*(int)> row)
{
    Q_UNUSED(page);
    if (count == 0) {
        return ScheduledParts::centredLine(emptyLine, u"scheduledNoMatch"_s);
    }
    return ScheduledParts::list(count, std::move(row), 12);
}

// A pull over any phase loads the list again.
template <typename Controller> PullToRefresh::Action listRefresh(Controller* c)
{
    const QPointer<Controller> controller(c);
    return PullToRefresh::whileAlive(controller, [controller] { return controller->load(); });
}

// The shell's phases follow the controller; the search controls show over rows only.
template <typename Controller> void bindList(ScheduledListShell* shell, Controller* c)
{
    PhaseSource phases = phasesOf(c);
    phases.retry = [c] { AsyncErrors::detach(c->load()); };
    phases.rebuildContent = true;
    phases.changed = [shell, c] { shell->setControlsVisible(c->controlsVisible()); };
    shell->frame()->bind(c, std::move(phases));
    shell->frame()->refresh();
}

// Sets up a list page: the skeleton while loading, the card titled `errorTitle` on an error, the
// shell made of `params` filling `page` (held in `shell` before anything is bound), its search,
// the toasts and the phases bound to `c`; then starts the first load.
template <typename Controller>
void mountList(QWidget* page, ScheduledListShell::Params params, const QString& errorTitle,
               Controller* c, ScheduledListShell*& shell)
{
    params.builders.loading = [] { return ScheduledParts::loadingBody(5, 2); };
    params.builders.error = [errorTitle](const QString& message, std::function<void()> retry) {
        return new StateCard({.icon = AppIcons::triangleExclamationPoint,
                              .title = errorTitle,
                              .message = message,
                              .actionLabel = u"Try again"_s,
                              .action = std::move(retry)},
                             StateCardStyles::scheduledError);
    };
    params.onRefresh = listRefresh(c);
    shell = new ScheduledListShell(std::move(params));
    ScheduledParts::column(page, 0)->addWidget(shell);
    QObject::connect(shell->search(), &TextController::textChanged, c, &Controller::setSearchText);
    ScheduledParts::feedbackToasts(page, c);
    bindList(shell, c);
    AsyncErrors::detach(c->load());
}

} // namespace

// ---- Scheduled check-ins

RoutinesPage::RoutinesPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"RoutinesPage"_s);
    // The controls and the empty card that offer the library are the page's own.
    auto openLibrary = [this] {
        if (m_env.openLibrary) {
            m_env.openLibrary();
        }
    };
    ScheduledListShell::Params params;
    params.title = u"Scheduled check-ins"_s;
    params.intro.pageId = u"routines"_s;
    params.intro.eyebrow = u"What are"_s;
    params.intro.title = u"Scheduled check-ins"_s;
    params.intro.description =
        u"I run these check-ins for you automatically. Pause any of them whenever you want."_s;
    params.intro.example =
        u"Every morning at 7, pull the overnight numbers and flag anything odd."_s;
    params.searchHint = u"Search your check-ins"_s;
    params.extraLabel = u"Browse library"_s;
    params.onExtra = openLibrary;
    params.builders.empty = [openLibrary] {
        return new StateCard(
            {.icon = AppIcons::alarmClock,
             .title = u"No check-ins running yet"_s,
             .message =
                 u"Ask me in chat to run something on a schedule and it will show up here."_s,
             .actionLabel = u"Browse the check-in library"_s,
             .action = openLibrary},
            StateCardStyles::scheduledEmpty);
    };
    params.builders.content = [this] { return buildContent(); };
    mountList(this, std::move(params), u"I couldn't load your check-ins"_s, m_env.controller.get(),
              m_shell);
}

RoutinesPage::~RoutinesPage() = default;

QWidget* RoutinesPage::buildContent()
{
    const QList<Routine> shown = controller().displayed();
    // The list builds its rows as they scroll into view; it is the page's own.
    return listBody(this, u"Nothing matches your search."_s, int(shown.size()),
                    [this, shown](int i) { return buildRow(shown.at(i)); });
}

QWidget* RoutinesPage::buildRow(const Routine& routine)
{
    using A = RoutinesController::Action;
    static const QHash<RoutineStatus, ScheduledParts::ChipLook> kChips = {
        {RoutineStatus::scheduled, {u"Active"_s, ElegantTone::success}},
        {RoutineStatus::paused, {u"Paused"_s, ElegantTone::warning}},
        {RoutineStatus::completed, {u"Done"_s, ElegantTone::neutral}},
        {RoutineStatus::cancelled, {u"Stopped"_s, ElegantTone::critical}},
        {RoutineStatus::unknown, {u"Unknown"_s, ElegantTone::neutral}}};
    const ScheduledParts::ChipLook chip = kChips.value(routine.status());
    QWidget* manage = ScheduledParts::manageRecord(this, routine,
                                                   RoutinesController::actionsFor(routine.status()),
                                                   {{A::pause, {u"Pause"_s}},
                                                    {A::resume, {u"Resume"_s}},
                                                    {A::runNow, {u"Run now"_s}},
                                                    {A::remove, {u"Remove"_s, true}}},
                                                   A::remove, &RoutinesPage::confirmRemove);
    auto* content = new QWidget;
    auto* column = ScheduledParts::column(content, 6);
    column->addWidget(
        listTopLine(routine.name(), new ElegantToneChip(chip.first, chip.second), {manage}));
    const QString description = routine.description().value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        column->addWidget(listText(description, TextStyles::cardText, AppTheme::txtSecondary, 2,
                                   u"scheduledRowDescription"_s));
    }
    column->addWidget(listText(ScheduledRules::routineScheduleLine(routine), TextStyles::caption,
                               AppTheme::txtTertiary, std::nullopt, u"scheduledRowSchedule"_s));
    if (!routine.lastErrorMessage().value_or(QString()).trimmed().isEmpty()) {
        auto* warning =
            new ClampedTextLabel(u"Last time it didn't finish. I'll try again on the next run."_s,
                                 TextStyles::caption, AppTheme::warningClr);
        warning->setItalic(true);
        warning->setObjectName(u"scheduledRowWarning"_s);
        column->addWidget(warning);
    }
    auto* card = new ElegantCard(content);
    card->setProperty("routineId", routine.id());
    return card;
}

QCoro::Task<void> RoutinesPage::confirmRemove(Routine routine)
{
    ScheduledParts::ActQuestion question{
        .title = RoutinesController::removeQuestion(routine),
        .confirmLabel = u"Remove"_s,
        .body = u"I'll stop running this check-in. You can ask me to set it up again any time."_s,
        .cancelLabel = u"Keep it"_s};
    return ScheduledParts::confirmThenAct(this, std::move(question), std::move(routine),
                                          RoutinesController::Action::remove);
}

// ---- Follow-up plans

FollowUpPlansPage::FollowUpPlansPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"FollowUpPlansPage"_s);
    QPointer<FollowUpPlansPage> self(this);
    auto openLibrary = [self] {
        if (self && self->m_env.openLibrary) {
            self->m_env.openLibrary();
        }
    };
    ScheduledListShell::Params params;
    params.title = u"Follow-up plans"_s;
    params.intro.pageId = u"sequences"_s;
    params.intro.eyebrow = u"What are"_s;
    params.intro.title = u"Follow-up plans"_s;
    params.intro.description =
        u"Follow-up plans keep gentle pressure on the people you are waiting on. Every message "
        u"waits for your approval before it goes out."_s;
    params.intro.example = u"Nudge a prospect on day 0, day 3, and day 7 until they reply."_s;
    params.searchHint = u"Search your follow-up plans"_s;
    params.extraLabel = u"Browse library"_s;
    params.onExtra = openLibrary;
    params.builders.empty = [openLibrary] {
        return new StateCard(
            {.icon = AppIcons::send,
             .title = u"No follow-up plans yet"_s,
             .message =
                 u"Ask me in chat to set up a follow-up plan for the people you are waiting on."_s,
             .actionLabel = u"Browse the plan library"_s,
             .action = openLibrary},
            StateCardStyles::scheduledEmpty);
    };
    params.builders.content = [this] { return buildContent(); };
    mountList(this, std::move(params), u"I couldn't load your follow-up plans"_s,
              m_env.controller.get(), m_shell);
}

FollowUpPlansPage::~FollowUpPlansPage() = default;

QWidget* FollowUpPlansPage::buildContent()
{
    const QList<Sequence> shown = controller().displayed();
    QPointer<FollowUpPlansPage> self(this);
    return listBody(this, u"Nothing matches your search."_s, int(shown.size()),
                    [self, shown](int i) -> QWidget* {
                        return self ? self->buildRow(shown.at(i)) : new QWidget;
                    });
}

QWidget* FollowUpPlansPage::buildRow(const Sequence& plan)
{
    using A = FollowUpPlansController::Action;
    static const QHash<SequenceStatus, ScheduledParts::ChipLook> kChips = {
        {SequenceStatus::active, {u"Active"_s, ElegantTone::success}},
        {SequenceStatus::paused, {u"Paused"_s, ElegantTone::warning}},
        {SequenceStatus::archived, {u"Archived"_s, ElegantTone::neutral}},
        {SequenceStatus::unknown, {u"Unknown"_s, ElegantTone::neutral}}};
    const ScheduledParts::ChipLook chip = kChips.value(plan.status());
    QPointer<FollowUpPlansPage> self(this);
    QWidget* manage = ScheduledParts::manageRecord(
        this, plan, FollowUpPlansController::actionsFor(plan.status()),
        {{A::pause, {u"Pause"_s}}, {A::resume, {u"Resume"_s}}, {A::archive, {u"Archive"_s, true}}},
        A::archive, &FollowUpPlansPage::confirmArchive);
    auto* content = new QWidget;
    auto* column = ScheduledParts::column(content, 6);
    column->addWidget(
        listTopLine(plan.name(), new ElegantToneChip(chip.first, chip.second), {manage}));
    const QString description = plan.description().value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        column->addWidget(listText(description, TextStyles::cardText, AppTheme::txtSecondary, 2,
                                   u"scheduledRowDescription"_s));
    }
    column->addWidget(listText(ScheduledRules::planCountsLine(plan), TextStyles::caption,
                               AppTheme::txtTertiary, std::nullopt, u"scheduledRowCounts"_s));
    const QString id = plan.id();
    auto* card = new ElegantCard(content);
    card->setOnTap([self, id] {
        if (self && self->m_env.openPlan) {
            self->m_env.openPlan(id);
        }
    });
    card->setAccessibleName(plan.name());
    card->setProperty("planId", id);
    return card;
}

QCoro::Task<void> FollowUpPlansPage::confirmArchive(Sequence plan)
{
    ScheduledParts::ActQuestion question{
        .title = FollowUpPlansController::archiveQuestion(plan),
        .confirmLabel = u"Archive"_s,
        .body = u"I'll stop nudging everyone on this plan. You can bring it back any time."_s,
        .cancelLabel = u"Keep it"_s};
    return ScheduledParts::confirmThenAct(this, std::move(question), std::move(plan),
                                          FollowUpPlansController::Action::archive);
}

// ---- Projects

ProjectsPage::ProjectsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"ProjectsPage"_s);
    ScheduledListShell::Params params;
    params.title = u"Projects"_s;
    params.intro.pageId = u"projects"_s;
    params.intro.eyebrow = u"What are"_s;
    params.intro.title = u"Projects"_s;
    params.intro.description =
        u"Projects are bounded pieces of work with a clear finish line. Deliverables, launches, "
        u"events. Anything you and I are working toward together that has a done state."_s;
    params.intro.example = u"Redesign the product page by end of August."_s;
    params.searchHint = u"Search your projects"_s;
    params.builders.empty = [] {
        return new StateCard({.icon = AppIcons::briefcase,
                              .title = u"No projects yet"_s,
                              .message = u"Ask me in chat to set up a project for any piece of "
                                         u"work you want to track to completion."_s},
                             StateCardStyles::scheduledEmpty);
    };
    params.builders.content = [this] { return buildContent(); };
    mountList(this, std::move(params), u"I couldn't load your projects"_s, m_env.controller.get(),
              m_shell);
}

ProjectsPage::~ProjectsPage() = default;

QWidget* ProjectsPage::buildContent()
{
    const QList<Project> shown = controller().displayed();
    QPointer<ProjectsPage> self(this);
    return listBody(this, u"Nothing matches your search."_s, int(shown.size()),
                    [self, shown](int i) -> QWidget* {
                        return self ? self->buildRow(shown.at(i)) : new QWidget;
                    });
}

QWidget* ProjectsPage::buildRow(const Project& project)
{
    using A = ProjectsController::Action;
    QPointer<ProjectsPage> self(this);
    QList<QWidget*> trailing;
    if (project.hasManuscript()) {
        const QString fileId = project.manuscriptFileUploadId().value_or(QString());
        const QString projectId = project.id();
        auto* studio = new TopBarIconButton(AppIcons::fileText, u"Open studio"_s, this,
                                            [this, fileId, projectId] {
                                                if (!fileId.isEmpty() && m_env.openStudio) {
                                                    m_env.openStudio(fileId, projectId);
                                                }
                                            });
        studio->setToolTip(u"Open studio"_s);
        studio->setObjectName(u"scheduledOpenStudio"_s);
        trailing.append(studio);
    }
    trailing.append(ScheduledParts::manageRecord(this, project,
                                                 ProjectsController::actionsFor(project.status()),
                                                 {{A::markDone, {u"Mark done"_s}},
                                                  {A::setAside, {u"Set aside"_s}},
                                                  {A::remove, {u"Remove"_s, true}}},
                                                 A::remove, &ProjectsPage::confirmRemove));
    const ScheduledParts::ChipLook chip = ScheduledParts::projectLook(project.status());
    auto* content = new QWidget;
    auto* column = ScheduledParts::column(content, 6);
    column->addWidget(
        listTopLine(project.name(), new ElegantToneChip(chip.first, chip.second), trailing));
    const QString brief = project.brief().value_or(QString()).trimmed();
    if (!brief.isEmpty()) {
        column->addWidget(listText(brief, TextStyles::cardText, AppTheme::txtSecondary, 2,
                                   u"scheduledRowDescription"_s));
    }
    const QString meta = ProjectsController::metaLine(project);
    if (!meta.isEmpty()) {
        column->addWidget(listText(meta, TextStyles::caption, AppTheme::txtTertiary, std::nullopt,
                                   u"scheduledRowMeta"_s));
    }
    const QString id = project.id();
    auto* card = new ElegantCard(content);
    card->setOnTap([self, id] {
        if (self && self->m_env.openProject) {
            self->m_env.openProject(id);
        }
    });
    card->setAccessibleName(project.name());
    card->setProperty("projectId", id);
    return card;
}

QCoro::Task<void> ProjectsPage::confirmRemove(Project project)
{
    ScheduledParts::ActQuestion question{.title = ProjectsController::removeQuestion(project),
                                         .confirmLabel = u"Remove"_s,
                                         .body =
                                             u"I'll remove this project. This cannot be undone."_s,
                                         .cancelLabel = u"Keep it"_s};
    return ScheduledParts::confirmThenAct(this, std::move(question), std::move(project),
                                          ProjectsController::Action::remove);
}
