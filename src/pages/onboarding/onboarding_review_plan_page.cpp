#include "pages/onboarding/onboarding_review_plan_page.h"

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/cron_display.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using OnboardingPlanParts::Ink;

QString reviewPlanPlural(qint64 count, const QString& one, const QString& many)
{
    return count == 1 ? one : many;
}

} // namespace

OnboardingReviewPlanPage::OnboardingReviewPlanPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingReviewPlanPage"));
    installFrame(false, QStringLiteral("What I will do to help with your Goals"));
    connect(m_controller, &OnboardingStepController::changed, this,
            &OnboardingReviewPlanPage::render);
    connect(m_controller, &ReviewPlanController::notice, this,
            [this](const QString& message, bool success) {
                if (success) {
                    showSuccess(this, message);
                } else {
                    showError(this, message);
                }
            });
    bootstrap();
}

OnboardingReviewPlanPage::~OnboardingReviewPlanPage() = default;

const QList<OnboardingReviewPlanPage::ScheduleOption>& OnboardingReviewPlanPage::scheduleOptions()
{
    static const QList<ScheduleOption> options{
        {QStringLiteral("Every morning"), QStringLiteral("0 8 * * *")},
        {QStringLiteral("Monday mornings"), QStringLiteral("0 8 * * 1")},
        {QStringLiteral("First of the month"), QStringLiteral("0 9 1 * *")},
    };
    return options;
}

OnboardingReviewPlanPage::View OnboardingReviewPlanPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->loadError() && !m_controller->plan()) {
        return View::loadFailed;
    }
    if (m_controller->isActivated()) {
        return View::done;
    }
    return View::plan;
}

QStringList OnboardingReviewPlanPage::momentLines(const ReviewMoments& moments)
{
    QStringList lines;
    if (moments.morningNote) {
        lines.append(QStringLiteral("A short morning note every day"));
    }
    const QStringList& days = moments.contentDraftDays;
    if (!days.isEmpty()) {
        const QString joined = days.size() == 1
                                   ? days.first()
                                   : days.mid(0, days.size() - 1).join(QStringLiteral(", ")) +
                                         QStringLiteral(" and ") + days.last();
        lines.append(QStringLiteral("Post drafts on ") + joined +
                     QStringLiteral(", waiting for your OK"));
    }
    if (moments.weeklyReview.enabled && moments.weeklyReview.goalCount > 0) {
        const qint64 n = moments.weeklyReview.goalCount;
        lines.append(QStringLiteral("One ") + moments.weeklyReview.day +
                     QStringLiteral(" review covering ") + QString::number(n) + u' ' +
                     reviewPlanPlural(n, QStringLiteral("goal"), QStringLiteral("goals")));
    }
    if (moments.monthly.enabled && moments.monthly.goalCount > 0) {
        const qint64 n = moments.monthly.goalCount;
        lines.append(QStringLiteral("A monthly look at ") + QString::number(n) + u' ' +
                     reviewPlanPlural(n, QStringLiteral("goal"), QStringLiteral("goals")));
    }
    if (moments.instantAlerts) {
        lines.append(QStringLiteral("Instant alerts only for what cannot wait"));
    }
    return lines;
}

QString OnboardingReviewPlanPage::failuresNote(const QList<ActivateFailure>& failed)
{
    QStringList names;
    for (int i = 0; i < failed.size() && i < 4; ++i) {
        names.append(failed.at(i).displayName());
    }
    QString list = names.join(QStringLiteral(", "));
    if (failed.size() > 4) {
        list +=
            QStringLiteral(" and ") + QString::number(failed.size() - 4) + QStringLiteral(" more");
    }
    const qsizetype n = failed.size();
    return QStringLiteral("I could not reach ") + list + QStringLiteral(", so ") +
           QString::number(n) + u' ' +
           reviewPlanPlural(n, QStringLiteral("source"), QStringLiteral("sources")) + u' ' +
           reviewPlanPlural(n, QStringLiteral("is"), QStringLiteral("are")) +
           QStringLiteral(" not being watched yet. You can try again now, or add them anytime "
                          "from Settings.");
}

// ---- actions ----------------------------------------------------------------------------

void OnboardingReviewPlanPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingReviewPlanPage::activate()
{
    m_controller->activate();
}

void OnboardingReviewPlanPage::retryFailed()
{
    m_controller->retryFailed();
}

void OnboardingReviewPlanPage::chooseSchedule(const QString& goalId, const QString& cron)
{
    m_controller->chooseSchedule(goalId, cron);
}

// ---- drawing ----------------------------------------------------------------------------

void OnboardingReviewPlanPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(skeletonColumn(OnboardingPlanParts::loadingColumn(2, QString(), 2),
                                           SkeletonStyles::onboarding));
        break;
    case View::loadFailed:
        m_column->addWidget(
            cardedStateCard({.title = QStringLiteral("I had trouble loading your schedule."),
                             .message = QStringLiteral("Check your connection and try again."),
                             .actionLabel = QStringLiteral("Try again"),
                             .action = [this] { bootstrap(); }},
                            StateCardStyles::planMessage));
        break;
    case View::done:
        m_column->addWidget(buildDone());
        break;
    case View::plan:
        m_column->addWidget(buildPlan());
        break;
    }
    m_column->addStretch(1);
}

QWidget* OnboardingReviewPlanPage::buildDone()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QWidget* done = cardedStateCard({.icon = AppIcons::circleCheck,
                                     .title = QStringLiteral("Everything is on."),
                                     .message = QStringLiteral("I'll take it from here.")},
                                    StateCardStyles::planSuccess);
    done->setObjectName(QStringLiteral("review-done"));
    column->addWidget(done);
    if (m_controller->failedSources().isEmpty()) {
        return box;
    }
    auto* note =
        new ElegantAdvisoryCard(QStringLiteral("Could not set these up"),
                                failuresNote(m_controller->failedSources()), ElegantTone::warning);
    note->setObjectName(QStringLiteral("review-failures"));
    column->addWidget(note);
    const bool retrying = m_controller->isRetrying();
    const QString retryText =
        retrying ? QStringLiteral("Trying again") : QStringLiteral("Try these again");
    auto* retry = new TextActionButton(retryText, TextStyles::labelEmphasis, {},
                                       retrying ? std::function<void()>{}
                                                : std::function<void()>([this] { retryFailed(); }));
    retry->setObjectName(QStringLiteral("review-retry"));
    retry->setAccessibleName(retryText);
    column->addWidget(retry, 0, Qt::AlignLeft);
    auto* proceed = new PrimaryButton(QStringLiteral("Continue"), [this] {
        if (m_controller->isOnboardingPath()) {
            go(QStringLiteral("/onboarding/walker"));
        }
    });
    proceed->setObjectName(QStringLiteral("review-continue"));
    proceed->setAccessibleName(QStringLiteral("Continue"));
    column->addWidget(proceed, 0, Qt::AlignRight);
    return box;
}

QWidget* OnboardingReviewPlanPage::buildGoalRow(const ReviewPlanRow& row)
{
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(OnboardingPlanParts::text(row.goalName, TextStyles::rowTitle));
    if (!row.line.isEmpty()) {
        column->addWidget(
            OnboardingPlanParts::text(row.line, TextStyles::cardText, Ink::secondary));
    }
    line->addWidget(texts, 1);
    if (m_controller->savingGoalId() == row.goalId) {
        auto* spinner = new IndeterminateSpinner(18, 2);
        spinner->setObjectName(QStringLiteral("review-saving"));
        spinner->setAccessibleName(QStringLiteral("Saving"));
        line->addWidget(spinner, 0, Qt::AlignVCenter);
        return box;
    }
    const QString label = cronToLabel(row.cron);
    auto* chipContent = new QWidget;
    auto* chipRow = new QHBoxLayout(chipContent);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    chipRow->addWidget(new LineIconView(
        AppIcons::calendar, 14, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    auto* chipLabel = OnboardingPlanParts::text(label, TextStyles::compactText);
    chipLabel->setWordWrap(false);
    chipLabel->setObjectName(QStringLiteral("review-schedule-label"));
    chipRow->addWidget(chipLabel);
    chipRow->addWidget(new LineIconView(AppIcons::chevronDown, 14,
                                        [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    const QString goalId = row.goalId;
    const QString current = row.cron.trimmed();
    auto* chip = new TextActionButton(chipContent);
    chip->setObjectName(QStringLiteral("review-schedule-chip"));
    chip->setAccessibleName(row.goalName + QStringLiteral(" schedule: ") + label);
    chip->setToolTip(label == QLatin1String("Custom schedule") ? row.cron : QString());
    QPointer<TextActionButton> anchor(chip);
    chip->setOnPressed([this, anchor, goalId, current] {
        if (m_controller->savingGoalId() || !anchor) {
            return;
        }
        QList<ElegantPopupItem> items;
        for (const ScheduleOption& option : scheduleOptions()) {
            ElegantPopupItem item;
            item.value = option.cron;
            item.label = option.label;
            item.icon = AppIcons::calendar;
            item.selected = option.cron == current;
            items.append(item);
        }
        showElegantPopup(anchor, items, this, [this, goalId](const QVariant& value) {
            chooseSchedule(goalId, value.toString());
        });
    });
    line->addWidget(chip, 0, Qt::AlignVCenter);
    return box;
}

QWidget* OnboardingReviewPlanPage::buildTable(const QString& title, const QString& caption,
                                              const QList<ReviewPlanRow>& rows)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new ElegantSectionLabel(title));
    column->addWidget(OnboardingPlanParts::text(caption, TextStyles::note, Ink::tertiary));
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            column->addWidget(new ElegantDivider);
        }
        column->addWidget(buildGoalRow(rows.at(i)));
    }
    auto* card = new ElegantCard(inner);
    card->setAccessibleName(title);
    return card;
}

QWidget* OnboardingReviewPlanPage::buildMoments(const ReviewMoments& moments)
{
    const QStringList lines = momentLines(moments);
    if (lines.isEmpty()) {
        return nullptr;
    }
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    headRow->addWidget(new LineIconView(
        AppIcons::calendar, 16, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    headRow->addWidget(new ElegantSectionLabel(QStringLiteral("What that looks like")), 1);
    column->addWidget(head);
    for (const QString& text : lines) {
        auto* bullet =
            OnboardingPlanParts::text(QStringLiteral("•  ") + text, TextStyles::cardText);
        bullet->setObjectName(QStringLiteral("review-moment"));
        column->addWidget(bullet);
    }
    column->addWidget(
        OnboardingPlanParts::text(QStringLiteral("All of it arrives as app notifications."),
                                  TextStyles::note, Ink::secondary));
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("review-moments"));
    return card;
}

QWidget* OnboardingReviewPlanPage::buildPlan()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(OnboardingPlanParts::text(
        QStringLiteral("What I will do to help with your Goals"), TextStyles::hero));
    column->addWidget(OnboardingPlanParts::text(
        QStringLiteral(
            "This is what happens on its own from here, and when. Nothing leaves without "
            "your say-so."),
        TextStyles::bodyMedium, Ink::secondary));
    const ReviewPlanResponse& plan = *m_controller->plan();
    if (!plan.blockers.isEmpty()) {
        auto* blockers = new ElegantAdvisoryCard(QStringLiteral("A couple of things first"),
                                                 plan.blockers.join(u'\n'), ElegantTone::warning);
        blockers->setObjectName(QStringLiteral("review-blockers"));
        column->addWidget(blockers);
    }
    QList<ReviewPlanRow> inward;
    QList<ReviewPlanRow> outward;
    for (const ReviewPlanRow& row : plan.rows) {
        (row.outward ? outward : inward).append(row);
    }
    if (!inward.isEmpty()) {
        column->addWidget(
            buildTable(QStringLiteral("What I will do for you"),
                       QStringLiteral("Checks and summaries. You are the only one who "
                                      "sees these."),
                       inward));
    }
    if (!outward.isEmpty()) {
        column->addWidget(buildTable(QStringLiteral("What goes out under your name"),
                                     QStringLiteral("These reach other people. Each one still asks "
                                                    "you before it sends."),
                                     outward));
    }
    if (QWidget* moments = buildMoments(plan.moments)) {
        column->addWidget(moments);
    }
    if (m_controller->activationError()) {
        auto* error = new ElegantAdvisoryCard(
            QStringLiteral("Error"), *m_controller->activationError(), ElegantTone::critical);
        error->setObjectName(QStringLiteral("review-activation-error"));
        column->addWidget(error);
    }
    if (m_controller->isActivating()) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setAccessibleName(QStringLiteral("Starting"));
        column->addWidget(spinner, 0, Qt::AlignRight);
    } else {
        auto* start = new PrimaryButton(QStringLiteral("Start working"));
        start->setObjectName(QStringLiteral("review-start"));
        start->setAccessibleName(QStringLiteral("Start working"));
        if (plan.blockers.isEmpty()) {
            start->setOnPressed([this] { activate(); });
        }
        column->addWidget(start, 0, Qt::AlignRight);
    }
    return box;
}
