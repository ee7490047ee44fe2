#include "pages/scheduled/scheduled_detail_pages.h"

#include "pages/scheduled/scheduled_library_pages.h"
#include "pages/scheduled/scheduled_page_parts.h"
#include "state/scheduled/detail_controllers.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The frame of a detail page: back, the full width, the phases named for tests, a pull running
// `refresh`.
ScreenFrame* detailFrame(QWidget* page, const QString& title, PageStates::Builders builders,
                         PullToRefresh::Action refresh)
{
    ScreenFrame* frame = ScreenFrame::install(page, {.title = title,
                                                     .showBack = true,
                                                     .fullWidth = true,
                                                     .states = std::move(builders),
                                                     .onRefresh = std::move(refresh)});
    frame->states()->setObjectName(u"scheduledStates"_s);
    return frame;
}

QWidget* detailIconRow(const AppIcon& icon, const QString& text, const QString& secondary = {})
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new LineIconView(icon, 16, AppTheme::txtSecondary), 0, Qt::AlignVCenter);
    auto* texts = ScheduledParts::column(new QWidget, 2);
    auto* name = new StyledTextLabel(text, TextStyles::rowTitle);
    name->setObjectName(u"detailRowName"_s);
    name->setWordWrap(false);
    texts->addWidget(name);
    if (!secondary.isEmpty()) {
        texts->addWidget(
            new StyledTextLabel(secondary, TextStyles::caption, AppTheme::txtTertiary));
    }
    row->addWidget(texts->parentWidget(), 1);
    return new ElegantCard(content);
}

// `count` placeholder bars of `height` across the width, 8 apart, in a column with `margin` around.
QWidget* projectPlaceholders(int count, double height, int margin)
{
    auto* box = new QWidget;
    box->setObjectName(u"scheduledSkeleton"_s);
    box->setAccessibleName(u"Loading"_s);
    auto* layout = ScheduledParts::column(box, 8);
    layout->setContentsMargins(margin, margin, margin, margin);
    for (int i = 0; i < count; ++i) {
        auto* bar = new SkeletonLine(0, height, SkeletonStyles::shimmer);
        bar->setMaximumWidth(1280);
        layout->addWidget(bar);
    }
    if (margin > 0) {
        layout->addStretch(1);
    }
    return box;
}

AppIcon detailKindIcon(const QString& kind)
{
    if (kind == u"note"_s) {
        return AppIcons::fileText;
    }
    if (kind == u"routine"_s) {
        return AppIcons::alarmClock;
    }
    if (kind == u"sequence"_s) {
        return AppIcons::send;
    }
    if (kind == u"subject"_s) {
        return AppIcons::eye;
    }
    if (kind == u"task"_s) {
        return AppIcons::squareCheckBig;
    }
    return AppIcons::link;
}

} // namespace

// ---- Follow-up plan detail

FollowUpPlanDetailPage::FollowUpPlanDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"FollowUpPlanDetailPage"_s);
    QPointer<FollowUpPlanDetailPage> self(this);
    PageStates::Builders builders;
    builders.loading = [] { return ScheduledParts::loadingBody(4, 2); };
    builders.error = retryStateCard({.icon = AppIcons::triangleExclamationPoint,
                                     .title = u"I couldn't load this plan"_s,
                                     .actionLabel = u"Try again"_s},
                                    StateCardStyles::scheduledError);
    builders.content = [self]() -> QWidget* { return self ? self->buildContent() : new QWidget; };
    m_frame =
        detailFrame(this, controller().title(), std::move(builders),
                    PullToRefresh::whileAlive(self, [self] { return self->controller().load(); }));
    m_states = m_frame->states();
    FollowUpPlanDetailController* c = m_env.controller.get();
    PhaseSource phases = loadPhasesOf(c);
    phases.errorText = [c] {
        const QString message = c->error().value_or(QString());
        return message.isEmpty() ? u"Something went wrong."_s : message;
    };
    phases.retry = [c] { AsyncErrors::detach(c->load()); };
    ScheduledParts::followRecord(this, m_frame, c, std::move(phases));
}

FollowUpPlanDetailPage::~FollowUpPlanDetailPage()
{
    disconnect(m_env.controller.get(), nullptr, this, nullptr);
}

QWidget* FollowUpPlanDetailPage::buildContent()
{
    const FollowUpPlanDetailController& c = controller();
    QList<std::function<QWidget*()>> rows;
    if (const std::optional<Sequence>& plan = c.plan()) {
        rows.append([plan = *plan]() -> QWidget* {
            auto* box = new QWidget;
            auto* column = ScheduledParts::column(box, 10);
            const QString description = plan.description().value_or(QString()).trimmed();
            if (!description.isEmpty()) {
                auto* text = new StyledTextLabel(description, TextStyles::bodyMedium,
                                                 AppTheme::txtSecondary);
                text->setWordWrap(true);
                column->addWidget(text);
            }
            QList<ScheduledPlanStep> steps;
            for (const SequenceStep& step : plan.steps()) {
                steps.append({step.offsetMinutes(), step.brief()});
            }
            column->addWidget(scheduledPlanSteps(steps, plan.stopOnReply()));
            return box;
        });
    }
    const bool nobody = c.enrollments().isEmpty();
    rows.append([nobody]() -> QWidget* {
        return new ElegantSectionLabel(nobody ? u"Nobody on this plan yet"_s
                                              : u"Who's on this plan"_s);
    });
    if (nobody) {
        rows.append([]() -> QWidget* {
            auto* text =
                new StyledTextLabel(u"Nobody is on this plan yet. Ask me in chat to add someone."_s,
                                    TextStyles::cardText, AppTheme::txtSecondary);
            text->setWordWrap(true);
            text->setObjectName(u"planNoEnrollments"_s);
            return new ElegantCard(text);
        });
    }
    QPointer<FollowUpPlanDetailPage> self(this);
    for (const SequenceEnrollment& enrollment : c.enrollments()) {
        rows.append([self, enrollment]() -> QWidget* {
            return self ? self->buildEnrollmentRow(enrollment) : new QWidget;
        });
    }
    return ScheduledParts::list(
        int(rows.size()), [rows](int i) { return rows.at(i)(); }, 12);
}

QWidget* FollowUpPlanDetailPage::buildEnrollmentRow(const SequenceEnrollment& enrollment)
{
    using A = FollowUpPlanDetailController::Action;
    static const QHash<EnrollmentStatus, ScheduledParts::ChipLook> kChips = {
        {EnrollmentStatus::active, {u"In progress"_s, ElegantTone::success}},
        {EnrollmentStatus::waiting, {u"Waiting on you"_s, ElegantTone::warning}},
        {EnrollmentStatus::paused, {u"Paused"_s, ElegantTone::warning}},
        {EnrollmentStatus::replied, {u"Replied"_s, ElegantTone::info}},
        {EnrollmentStatus::completed, {u"Done"_s, ElegantTone::neutral}},
        {EnrollmentStatus::stopped, {u"Stopped"_s, ElegantTone::critical}},
        {EnrollmentStatus::unknown, {u"Unknown"_s, ElegantTone::neutral}}};
    const EnrollmentStatus status = enrollment.status();
    const ScheduledParts::ChipLook chip = kChips.value(status);
    auto* content = new QWidget;
    auto* column = ScheduledParts::column(content, 6);
    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(10);
    auto* who = ScheduledParts::column(new QWidget, 2);
    const QString shown = enrollment.displayContact();
    auto* name = new StyledTextLabel(shown, TextStyles::rowHeading);
    name->setObjectName(u"enrollmentContact"_s);
    name->setWordWrap(false);
    who->addWidget(name);
    const QString email = enrollment.contactEmail().value_or(QString()).trimmed();
    if (!email.isEmpty() && email != shown) {
        auto* second = new StyledTextLabel(email, TextStyles::caption, AppTheme::txtTertiary);
        second->setObjectName(u"enrollmentEmail"_s);
        second->setWordWrap(false);
        who->addWidget(second);
    }
    topRow->addWidget(who->parentWidget(), 1);
    topRow->addWidget(new ElegantToneChip(chip.first, chip.second), 0, Qt::AlignTop);
    topRow->addWidget(ScheduledParts::manageRecord(
                          this, enrollment, FollowUpPlanDetailController::actionsFor(status),
                          {{A::pause, {u"Pause"_s}},
                           {A::resume, {FollowUpPlanDetailController::resumeLabel(status)}},
                           {A::stop, {u"Stop"_s, true}}},
                          A::stop, &FollowUpPlanDetailPage::confirmStop),
                      0, Qt::AlignTop);
    column->addWidget(top);
    const QString progress = controller().progressLine(enrollment);
    if (!progress.isEmpty()) {
        auto* line = new StyledTextLabel(progress, TextStyles::cardText, AppTheme::txtSecondary);
        line->setObjectName(u"enrollmentProgress"_s);
        column->addWidget(line);
    }
    const QString timing = FollowUpPlanDetailController::timingLine(enrollment);
    if (!timing.isEmpty()) {
        auto* line = new StyledTextLabel(timing, TextStyles::caption, AppTheme::txtTertiary);
        line->setObjectName(u"enrollmentTiming"_s);
        column->addWidget(line);
    }
    auto* card = new ElegantCard(content);
    card->setProperty("enrollmentId", enrollment.id());
    return card;
}

QCoro::Task<void> FollowUpPlanDetailPage::confirmStop(SequenceEnrollment enrollment)
{
    const QString who = enrollment.displayContact();
    ScheduledParts::ActQuestion question{.title = u"Stop this plan for "_s + who + u'?',
                                         .confirmLabel = u"Stop"_s,
                                         .body = u"I'll stop sending this plan's messages to "_s +
                                                 who + u". You can't undo this here."_s,
                                         .cancelLabel = u"Keep going"_s};
    return ScheduledParts::confirmThenAct(this, std::move(question), std::move(enrollment),
                                          FollowUpPlanDetailController::Action::stop);
}

// ---- Project detail

ProjectDetailPage::ProjectDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"ProjectDetailPage"_s);
    QPointer<ProjectDetailPage> self(this);
    PageStates::Builders builders;
    builders.loading = [] { return projectPlaceholders(3, 72, 16); };
    builders.error = retryStateCard({.icon = AppIcons::triangleExclamationPoint,
                                     .title = u"I couldn't load this project"_s,
                                     .actionLabel = u"Try again"_s},
                                    StateCardStyles::scheduledError);
    builders.content = [self]() -> QWidget* { return self ? self->buildContent() : new QWidget; };
    // The three loads start side by side; the skeleton shows until the project has come.
    m_frame =
        detailFrame(this, controller().title(), std::move(builders), [self]() -> QCoro::Task<void> {
            if (self) {
                self->controller().load();
            }
            co_return;
        });
    m_states = m_frame->states();
    ProjectDetailController* c = m_env.controller.get();
    PhaseSource phases;
    phases.phase = [c] {
        if (c->isProjectLoading()) {
            return PageStates::Phase::loading;
        }
        return c->error() ? PageStates::Phase::error : PageStates::Phase::content;
    };
    phases.errorText = [c] { return c->error().value_or(QString()); };
    phases.retry = [c] { c->load(); };
    phases.rebuildContent = true;
    phases.changed = [this, c] { m_frame->setTitle(c->title()); };
    m_frame->bind(c, std::move(phases));
    m_frame->refresh();
    c->load();
}

ProjectDetailPage::~ProjectDetailPage()
{
    disconnect(m_env.controller.get(), nullptr, this, nullptr);
}

QWidget* ProjectDetailPage::buildContent()
{
    const ProjectDetailController& c = controller();
    QPointer<ProjectDetailController> controller(m_env.controller.get());
    auto* content = new QWidget;
    auto* column = ScheduledParts::column(content, 8);
    column->setContentsMargins(0, 8, 0, 24);
    if (const std::optional<Project>& project = c.project()) {
        auto* header = ScheduledParts::column(new QWidget, 8);
        auto* top = new QHBoxLayout;
        auto* name = new StyledTextLabel(project->name(), TextStyles::cardHeading);
        name->setWordWrap(true);
        top->addWidget(name, 1);
        const ScheduledParts::ChipLook chip = ScheduledParts::projectLook(project->status());
        top->addWidget(new ElegantToneChip(chip.first, chip.second), 0, Qt::AlignTop);
        header->addLayout(top);
        const QString brief = project->brief().value_or(QString()).trimmed();
        if (!brief.isEmpty()) {
            auto* text = new StyledTextLabel(brief, TextStyles::bodyMedium, AppTheme::txtSecondary);
            text->setWordWrap(true);
            header->addWidget(text);
        }
        const QString due = project->targetDate().value_or(QString());
        if (!due.trimmed().isEmpty()) {
            auto* line = new QHBoxLayout;
            line->setSpacing(6);
            line->addWidget(new LineIconView(AppIcons::calendar, 13, AppTheme::txtTertiary));
            auto* text = new StyledTextLabel(u"Due "_s + ScheduledRules::projectDate(due),
                                             TextStyles::caption, AppTheme::txtTertiary);
            text->setObjectName(u"projectDue"_s);
            line->addWidget(text, 1);
            header->addLayout(line);
        }
        column->addWidget(new ElegantCard(header->parentWidget()));
        column->addSpacing(8);
    }
    column->addWidget(new ElegantSectionLabel(u"Linked items"_s));
    if (c.areMembersLoading()) {
        column->addWidget(projectPlaceholders(3, 44, 0));
    } else if (c.membersFailed()) {
        auto* failed = new QWidget;
        failed->setObjectName(u"projectMembersError"_s);
        auto* row = new QHBoxLayout(failed);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new StyledTextLabel(u"I couldn't load the linked items."_s,
                                           TextStyles::cardText, AppTheme::txtSecondary),
                       1);
        auto* retry = new TextActionButton(
            u"Try again"_s, TextStyles::actionLabel,
            [](const QWidget* w) { return AppTheme::tokens(w).accent; },
            [controller] {
                if (controller) {
                    controller->retryMembers();
                }
            });
        retry->setAccessibleName(u"Try again"_s);
        retry->setObjectName(u"projectMembersRetry"_s);
        row->addWidget(retry);
        column->addWidget(new ElegantCard(failed));
    } else if (c.members().isEmpty()) {
        auto* none = new StyledTextLabel(u"Nothing linked yet. Ask me in chat to add notes, "
                                         u"check-ins, or topics to this project."_s,
                                         TextStyles::cardText, AppTheme::txtSecondary);
        none->setWordWrap(true);
        none->setObjectName(u"projectNothingLinked"_s);
        column->addWidget(none);
    } else {
        for (const ScheduledRules::MemberGroup& group : ScheduledRules::groupMembers(c.members())) {
            auto* label =
                new StyledTextLabel(group.label, TextStyles::caption, AppTheme::txtSecondary);
            label->setObjectName(u"projectGroupLabel"_s);
            column->addWidget(label);
            for (const ProjectMember& member : group.members) {
                column->addWidget(detailIconRow(detailKindIcon(group.kind), member.memberName(),
                                                member.role().value_or(QString())));
            }
        }
    }
    const bool contextLoading = c.isContextLoading();
    const QList<ProjectContextFile> files =
        c.context() ? c.context()->files() : QList<ProjectContextFile>();
    if (contextLoading || !files.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(new ElegantSectionLabel(u"Files"_s));
        if (contextLoading) {
            column->addWidget(projectPlaceholders(1, 44, 0));
        }
        for (const ProjectContextFile& file : files) {
            if (!contextLoading) {
                column->addWidget(detailIconRow(AppIcons::file, file.name()));
            }
        }
    }
    column->addStretch(1);
    return ScheduledParts::list(
        1, [content](int) { return content; }, 0);
}
