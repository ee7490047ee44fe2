#include "pages/onboarding/onboarding_goals_page.h"

#include "services/net/dio_exception.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/turning_chevron.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/tinted_badge.h"
#include "utils/async_errors.h"
#include "utils/settled.h"
#include "utils/clock.h"
#include "utils/json_read.h"
#include "utils/text_controller.h"
#include "utils/timestamp.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/onboarding_progress_strip.h"
#include "widgets/onboarding/onboarding_skeleton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace GoalsStepUi {

using Json = nlohmann::ordered_json;
using OnboardingPlanParts::Ink;

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QWidget* hbox(const QList<QWidget*>& widgets, int spacing = 10)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        row->addWidget(widget, widget->objectName() == QLatin1String("stretch") ? 1 : 0);
    }
    return box;
}

StyledTextLabel* stretchText(const QString& text, const TextStyle& style, Ink ink = Ink::primary)
{
    auto* label = OnboardingPlanParts::text(text, style, ink);
    label->setObjectName(QStringLiteral("stretch"));
    return label;
}

// A flat card in the secondary surface with an icon and a line: banners and notes.
QWidget* noteBox(AppIcon icon, const QString& text, const QString& name, bool tinted = false)
{
    auto* card = new ElegantCard(
        hbox({new LineIconView(icon, 16,
                               tinted ? LineIconView::ColorSource(&accent)
                                      : LineIconView::ColorSource(&AppTheme::txtTertiary)),
              stretchText(text, TextStyles::cardText, Ink::tertiary)}));
    card->setObjectName(name);
    card->setElevation(ElegantElevation::flat);
    if (tinted) {
        card->setAccent(AppTheme::tokens(card).accent);
    }
    return card;
}

QWidget* proposalCard(const GoalProposalItem& item, bool selected, bool odd,
                      std::function<void()> onToggle)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* tick = new ElegantTickBox(selected, &accent);
    tick->setObjectName(QStringLiteral("goal-tick"));
    tick->setAccessibleName(item.title);
    QObject::connect(tick, &ElegantTickBox::toggled, tick, [onToggle](bool) { onToggle(); });
    row->addWidget(tick, 0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(OnboardingPlanParts::text(item.title, TextStyles::rowTitle));
    if (item.rationale && !item.rationale->isEmpty()) {
        column->addWidget(
            OnboardingPlanParts::text(*item.rationale, TextStyles::cardText, Ink::secondary));
    }
    if (item.metric && !item.metric->isEmpty()) {
        auto* metric =
            hbox({new LineIconView(AppIcons::target, 12,
                                   selected ? LineIconView::ColorSource(&accent)
                                            : LineIconView::ColorSource(&AppTheme::txtTertiary)),
                  stretchText(QStringLiteral("Measured by ") + *item.metric, TextStyles::note,
                              Ink::tertiary)},
                 6);
        metric->setObjectName(QStringLiteral("goal-metric"));
        column->addWidget(metric);
    }
    row->addWidget(texts, 1);
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("goal-card"));
    card->setElevation(ElegantElevation::flat);
    card->setRadius(8);
    card->setAccessibleName(item.title);
    if (selected) {
        card->setAccent(AppTheme::tokens(card).accent);
    } else if (odd) {
        card->setProperty("striped", true);
    }
    card->setOnTap(std::move(onToggle));
    return card;
}

// The chevron stands upright while the section is open and a quarter turn anticlockwise while
// it is folded; a header drawn again after its tap turns from where the last one stood.
QWidget* sectionHeader(const QString& label, int total, int picked, bool expanded, bool wasExpanded,
                       std::function<void()> onTap)
{
    constexpr int kTurnMs = 150;
    auto* pill = new TintedBadge(picked > 0 ? QString::number(picked) + QStringLiteral(" of ") +
                                                  QString::number(total) + QStringLiteral(" picked")
                                            : QString::number(total),
                                 TextStyles::smallAction,
                                 picked > 0 ? StyledTextLabel::ColorSource(&accent)
                                            : StyledTextLabel::ColorSource(&AppTheme::txtTertiary));
    pill->setObjectName(QStringLiteral("goal-section-pill"));
    auto* button = new TextActionButton(
        hbox({stretchText(label, TextStyles::labelStrong, Ink::secondary), pill,
              new TurningChevron(AppIcons::chevronDown, 16, &AppTheme::txtTertiary,
                                 wasExpanded ? 0 : -90, expanded ? 0 : -90, kTurnMs)}),
        std::move(onTap));
    button->setObjectName(QStringLiteral("goal-section"));
    button->setAccessibleName(label);
    return button;
}

QWidget* craftingState()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("goals-crafting"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 40, 0, 40);
    column->setSpacing(24);
    auto* heading = OnboardingPlanParts::text(
        QStringLiteral("Reading everything I have learned about you to draft goals worth chasing. "
                       "Give me a moment."),
        TextStyles::rowHeading);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    auto* bar = new ShimmerLoader(200.0, 4, 2);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    return box;
}

QWidget* goalsSkeleton()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("goals-skeleton"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(12);
    column->addWidget(onboardingSkeleton());
    return box;
}

} // namespace GoalsStepUi

using namespace GoalsStepUi;

OnboardingGoalsPage::OnboardingGoalsPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
    , m_commitOptions(params.commitOptions)
{
    setObjectName(QStringLiteral("OnboardingGoalsPage"));
    m_customText = new TextController(QString(), this);
    connect(m_customText, &TextController::textChanged, this,
            [this](const QString& text) { onCustomTextChanged(text); });
    OnboardingPlanParts::Frame frame = OnboardingPlanParts::frame(
        true, [this] { goBack(); }, true, m_params.theme, QStringLiteral("What should we aim for?"),
        WalkerProgress{}, m_controller->userName());
    m_strip = frame.strip;
    adoptFrame(frame, false);
    bootstrap();
}

OnboardingGoalsPage::~OnboardingGoalsPage()
{
    if (m_personalizeHandle) {
        m_controller->scheduler().cancel(m_personalizeHandle);
    }
    if (m_pollHandle) {
        m_controller->scheduler().cancel(m_pollHandle);
    }
}

OnboardingGoalsPage::View OnboardingGoalsPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_crafting && !m_interacted && withinPersonalizeBudget()) {
        return View::crafting;
    }
    if (m_controller->loadError() && m_groups.isEmpty() && m_ungrouped.isEmpty()) {
        return View::loadFailed;
    }
    return View::list;
}

int OnboardingGoalsPage::totalSelected() const
{
    return int(m_selection.size() + m_custom.size());
}

bool OnboardingGoalsPage::canContinue() const
{
    return !m_committing && !m_controller->isLoading() && totalSelected() >= 1;
}

QString OnboardingGoalsPage::statusText() const
{
    if (m_committing && m_stillWorking) {
        return QString::fromUtf8(kStillWorking);
    }
    if (m_committing) {
        return QStringLiteral("Setting up your goals.");
    }
    if (!canContinue()) {
        return QStringLiteral("Pick at least one goal to continue.");
    }
    const int count = totalSelected();
    return count == 1 ? QStringLiteral("1 goal picked")
                      : QString::number(count) + QStringLiteral(" goals picked");
}

bool OnboardingGoalsPage::withinPersonalizeBudget() const
{
    return m_personalizeStartMicros &&
           Clock::nowMicros() - *m_personalizeStartMicros < kPersonalizeBudgetMicros;
}

void OnboardingGoalsPage::setLists(QList<GoalGroup> groups, QList<GoalProposalItem> ungrouped)
{
    m_groups = std::move(groups);
    m_ungrouped = std::move(ungrouped);
    m_selection = GoalProposalConfig::defaultSelectionFor(m_groups, m_ungrouped);
}

void OnboardingGoalsPage::bootstrap()
{
    m_controller->setLoading(true);
    m_controller->setLoadError(std::nullopt);
    render();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> OnboardingGoalsPage::runBootstrap()
{
    QPointer<OnboardingGoalsPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_controller->walkerApi();
    try {
        const WalkerState state = co_await api->getState();
        if (!self) {
            co_return;
        }
        if (state.currentSubstep &&
            state.currentSubstep->moduleId != QLatin1String("goal-proposal")) {
            QTimer::singleShot(0, this, [this] {
                if (m_params.go) {
                    const auto go = m_params.go;
                    go(QStringLiteral("/onboarding/walker"));
                }
            });
            co_return;
        }
        const Json& config =
            state.currentSubstep ? state.currentSubstep->configObject() : Json::object();
        QList<GoalGroup> groups = GoalProposalConfig::parseGroups(config);
        QList<GoalProposalItem> ungrouped = GoalProposalConfig::parseUngrouped(config);
        const QString title = GoalProposalConfig::title(config);
        const bool allowCustom = GoalProposalConfig::allowCustom(config);
        const std::optional<QString> started =
            JsonRead::optionalText(config, "generationStartedAt");
        const bool personalizing = JsonRead::trueOnlyFlag(config, "personalizing");
        m_title = title;
        setLists(std::move(groups), std::move(ungrouped));
        m_allowCustom = allowCustom;
        m_strip->setProgress(state.progress);
        m_controller->setLoading(false);
        m_crafting = false;
        if (started) {
            if (const std::optional<Timestamp> at = Timestamp::parseIso8601(*started)) {
                m_generationStartMicros = at->toMicrosSinceEpoch();
            }
        }
        if (personalizing) {
            if (!m_personalizeStartMicros) {
                m_personalizeStartMicros = m_generationStartMicros.value_or(Clock::nowMicros());
            }
            m_attempts = 0;
            if (m_personalizeHandle) {
                m_controller->scheduler().cancel(m_personalizeHandle);
                m_personalizeHandle = 0;
            }
            m_crafting = withinPersonalizeBudget();
            m_banner = !m_crafting;
            scheduleNextPersonalize();
        }
    } catch (...) {
        if (self) {
            m_controller->setLoadError(AsyncErrors::describe(std::current_exception()));
            m_controller->setLoading(false);
        }
    }
    if (self) {
        render();
    }
}

void OnboardingGoalsPage::scheduleNextPersonalize()
{
    if (m_attempts >= kRefetchLimit) {
        return;
    }
    if (m_personalizeHandle) {
        m_controller->scheduler().cancel(m_personalizeHandle);
        m_personalizeHandle = 0;
    }
    std::chrono::milliseconds delay = kFastRefetch;
    if (!withinPersonalizeBudget()) {
        if (m_crafting) {
            m_crafting = false;
            m_banner = true;
            render();
        }
        delay = kSlowRefetch;
    }
    m_personalizeHandle = m_controller->scheduler().schedule(delay, this, [this] {
        m_personalizeHandle = 0;
        AsyncErrors::detach(refetchPersonalized());
    });
}

QCoro::Task<void> OnboardingGoalsPage::refetchPersonalized()
{
    if (m_committing) {
        co_return;
    }
    ++m_attempts;
    auto read = m_controller->readPersonalized();
    auto outcome = co_await std::move(read);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        scheduleNextPersonalize();
        co_return;
    }
    if (m_committing) {
        co_return;
    }
    const WalkerState& state = outcome.value();
    const Json& config =
        state.currentSubstep ? state.currentSubstep->configObject() : Json::object();
    if (JsonRead::lenientText(config, "answerType") != QStringLiteral("goal-proposal")) {
        co_return;
    }
    if (JsonRead::trueOnlyFlag(config, "personalizing")) {
        scheduleNextPersonalize();
        co_return;
    }
    QList<GoalGroup> groups = GoalProposalConfig::parseGroups(config);
    QList<GoalProposalItem> ungrouped = GoalProposalConfig::parseUngrouped(config);
    if (groups.isEmpty() && ungrouped.isEmpty()) {
        co_return;
    }
    if (m_interacted) {
        m_pendingGroups = std::move(groups);
        m_pendingUngrouped = std::move(ungrouped);
        m_fresherReady = true;
    } else {
        setLists(std::move(groups), std::move(ungrouped));
    }
    m_crafting = false;
    m_banner = false;
    render();
}

void OnboardingGoalsPage::applyFreshSuggestions()
{
    if (!m_pendingGroups) {
        return;
    }
    QList<GoalGroup> groups = *std::exchange(m_pendingGroups, std::nullopt);
    QList<GoalProposalItem> ungrouped =
        std::exchange(m_pendingUngrouped, std::nullopt).value_or(QList<GoalProposalItem>{});
    setLists(std::move(groups), std::move(ungrouped));
    m_fresherReady = false;
    m_banner = false;
    render();
}

void OnboardingGoalsPage::markInteracted()
{
    if (m_interacted) {
        return;
    }
    m_interacted = true;
    if (m_crafting) {
        render();
    }
}

void OnboardingGoalsPage::onCustomTextChanged(const QString& text)
{
    if (!text.trimmed().isEmpty()) {
        markInteracted();
    }
}

void OnboardingGoalsPage::toggleKey(const QString& key)
{
    markInteracted();
    if (!m_selection.remove(key)) {
        m_selection.insert(key);
    }
    render();
}

void OnboardingGoalsPage::toggleSection(const QString& subjectId)
{
    if (!m_collapsed.remove(subjectId)) {
        m_collapsed.insert(subjectId);
    }
    render();
}

void OnboardingGoalsPage::toggleUngroupedSection()
{
    m_ungroupedCollapsed = !m_ungroupedCollapsed;
    render();
}

void OnboardingGoalsPage::addCustomItem()
{
    markInteracted();
    const QString text = m_customText->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    const QString lower = text.toLower();
    bool duplicate = false;
    for (const QString& goal : m_custom) {
        duplicate = duplicate || goal.toLower() == lower;
    }
    for (const GoalGroup& group : m_groups) {
        for (const GoalProposalItem& item : group.proposals) {
            duplicate = duplicate || item.title.toLower() == lower;
        }
    }
    for (const GoalProposalItem& item : m_ungrouped) {
        duplicate = duplicate || item.title.toLower() == lower;
    }
    if (duplicate) {
        ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kDuplicate));
        return;
    }
    m_custom.append(text);
    m_customText->clear();
    // The list is built anew: the field that held the focus is gone, and the focus would fall to
    // whatever comes next in the window. The new field takes it, for the next goal.
    const QWidget* focused = QApplication::focusWidget();
    const bool typing = focused && isAncestorOf(focused);
    render();
    if (typing && m_addField) {
        m_addField->setFocus(Qt::OtherFocusReason);
    }
}

void OnboardingGoalsPage::removeCustomItem(int position)
{
    markInteracted();
    if (position < 0 || position >= m_custom.size()) {
        return;
    }
    m_custom.removeAt(position);
    render();
}

void OnboardingGoalsPage::onContinue()
{
    if (!canContinue()) {
        return;
    }
    m_committing = true;
    m_stillWorking = false;
    render();
    AsyncErrors::detach(runContinue());
}

QCoro::Task<void> OnboardingGoalsPage::runContinue()
{
    QPointer<OnboardingGoalsPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_controller->walkerApi();
    if (m_commitUnsettled) {
        // An earlier commit timed out and its poll ended: the service may have finished it since.
        try {
            const WalkerState state = co_await api->getState();
            if (!self) {
                co_return;
            }
            const auto& step = state.currentSubstep;
            if (!step || step->moduleId != QLatin1String("goal-proposal") ||
                step->substepId != QLatin1String("pick")) {
                m_leaving = true;
                if (m_params.go) {
                    const auto go = m_params.go;
                    go(QStringLiteral("/onboarding/walker"));
                }
                co_return;
            }
        } catch (...) {
            if (!self) {
                co_return;
            }
        }
        m_commitUnsettled = false;
    }
    Json outputs = GoalProposalConfig::editedOutputs(m_groups, m_ungrouped, m_selection, m_custom);
    const OnboardingWalkerApi::RequestOptions options = m_commitOptions;
    auto committing = settle([api, options, outputs = std::move(outputs)]() mutable {
        return api->commitSubstep(std::move(outputs), QStringLiteral("goal-proposal"),
                                  QStringLiteral("pick"), options);
    });
    Settled<Json> committed = co_await std::move(committing);
    const std::exception_ptr failure = committed.failure;
    const Json reply = committed.value.value_or(Json());
    if (!self) {
        co_return;
    }
    if (!failure) {
        if (const Json* warnings = JsonRead::find(reply, "warnings");
            warnings && warnings->is_array() && !warnings->empty()) {
            ContextUtils::safeShowSnackBar(
                this,
                warnings->size() == 1
                    ? QStringLiteral("One suggestion could not be set up. The rest are in.")
                    : QStringLiteral("Some suggestions could not be set up. The rest are in."));
        }
        m_leaving = true;
        if (m_params.go) {
            const auto go = m_params.go;
            go(QStringLiteral("/onboarding/walker"));
        }
        co_return;
    }
    QString message = QString::fromUtf8(kSaveFailed);
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        const DioExceptionType type = error.type();
        if (type == DioExceptionType::connectionTimeout || type == DioExceptionType::sendTimeout ||
            type == DioExceptionType::receiveTimeout) {
            m_stillWorking = true;
            render();
            startCommitPolling();
            co_return;
        }
        const int status = error.statusCode().value_or(0);
        if (status >= 400 && status <= 499) {
            const std::optional<QString> server =
                error.response() ? GoalProposalConfig::serverMessage(error.response()->bytes())
                                 : std::nullopt;
            message = server.value_or(QString::fromUtf8(kCannotSetUp));
        }
    } catch (...) {
    }
    m_committing = false;
    m_stillWorking = false;
    render();
    ContextUtils::safeShowSnackBar(this, message, ToastVariant::error);
}

void OnboardingGoalsPage::startCommitPolling()
{
    if (m_pollHandle) {
        m_controller->scheduler().cancel(m_pollHandle);
        m_pollHandle = 0;
    }
    m_pollTicks = 0;
    m_pollHandle = m_controller->scheduler().schedule(kCommitPoll, this, [this] { pollTick(); });
}

void OnboardingGoalsPage::pollTick()
{
    m_pollHandle = 0;
    ++m_pollTicks;
    const bool last = m_pollTicks >= kPollLimit;
    if (!last) {
        m_pollHandle =
            m_controller->scheduler().schedule(kCommitPoll, this, [this] { pollTick(); });
    }
    // One read at a time: a tick that finds the last read still out only counts.
    if (!m_pollReadInFlight) {
        AsyncErrors::detach(readCommitState());
    } else if (last) {
        m_committing = false;
        m_stillWorking = false;
        m_commitUnsettled = true;
        render();
        ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kPollEnded));
    }
}

QCoro::Task<void> OnboardingGoalsPage::readCommitState()
{
    QPointer<OnboardingGoalsPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_controller->walkerApi();
    m_pollReadInFlight = true;
    bool landed = false;
    try {
        const WalkerState state = co_await api->getState();
        const auto& step = state.currentSubstep;
        landed = !step || step->moduleId != QLatin1String("goal-proposal") ||
                 step->substepId != QLatin1String("pick");
    } catch (...) {
        landed = false;
    }
    if (!self) {
        co_return;
    }
    m_pollReadInFlight = false;
    if (m_leaving || !m_committing) {
        co_return;
    }
    if (landed) {
        if (m_pollHandle) {
            m_controller->scheduler().cancel(m_pollHandle);
            m_pollHandle = 0;
        }
        m_leaving = true;
        if (m_params.go) {
            const auto go = m_params.go;
            go(QStringLiteral("/onboarding/walker"));
        }
        co_return;
    }
    if (m_pollTicks >= kPollLimit) {
        m_committing = false;
        m_stillWorking = false;
        m_commitUnsettled = true;
        render();
        ContextUtils::safeShowSnackBar(this, QString::fromUtf8(kPollEnded));
    }
}

void OnboardingGoalsPage::goBack()
{
    if (m_controller->isGoingBack() || m_leaving) {
        return;
    }
    AsyncErrors::detach(runBack());
}

QCoro::Task<void> OnboardingGoalsPage::runBack()
{
    auto step = m_controller->stepBack();
    auto outcome = co_await std::move(step);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded() && outcome.value()) {
        m_leaving = true;
        if (m_params.go) {
            const auto go = m_params.go;
            go(QStringLiteral("/onboarding/walker"));
        }
        co_return;
    }
    m_showBack = false;
    if (PageBackButton* button = m_shell->topBar()->backButton()) {
        button->setVisible(false);
    }
}

QWidget* OnboardingGoalsPage::buildList()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("goals-list"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* heading = OnboardingPlanParts::text(m_title, TextStyles::headlineSmall);
    heading->setObjectName(QStringLiteral("goals-title"));
    column->addWidget(heading);
    column->addWidget(OnboardingPlanParts::text(
        QStringLiteral("These are based on what you told me. Pick the ones that matter to you, and "
                       "add any of your own at the bottom."),
        TextStyles::cardText, Ink::secondary));
    if (m_banner) {
        column->addWidget(noteBox(AppIcons::stars,
                                  QStringLiteral("Starting points while I keep working on yours."),
                                  QStringLiteral("goals-personalizing")));
    }
    if (m_fresherReady) {
        auto* show = new TextActionButton(QStringLiteral("Show them"), TextStyles::actionLabel,
                                          &accent, [this] { applyFreshSuggestions(); });
        show->setObjectName(QStringLiteral("goals-show-fresher"));
        show->setAccessibleName(QStringLiteral("Show them"));
        auto* bar = new ElegantCard(
            hbox({new LineIconView(AppIcons::stars, 16, &accent),
                  stretchText(QString::fromUtf8(kFresher), TextStyles::cardText), show}));
        bar->setObjectName(QStringLiteral("goals-fresher"));
        bar->setElevation(ElegantElevation::flat);
        bar->setAccent(AppTheme::tokens(bar).accent);
        column->addWidget(bar);
    }
    if (m_groups.isEmpty() && m_ungrouped.isEmpty()) {
        auto* inner = new QWidget;
        auto* noteColumn = new QVBoxLayout(inner);
        noteColumn->setContentsMargins(0, 0, 0, 0);
        noteColumn->setSpacing(6);
        noteColumn->addWidget(new LineIconView(AppIcons::target, 20, &AppTheme::txtTertiary));
        noteColumn->addWidget(OnboardingPlanParts::text(QStringLiteral("No suggestions yet"),
                                                        TextStyles::rowHeading));
        noteColumn->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Add your own goals below and we will get started."),
            TextStyles::cardText, Ink::secondary));
        auto* note = new ElegantCard(inner);
        note->setObjectName(QStringLiteral("goals-empty-note"));
        column->addWidget(note);
    }
    for (int g = 0; g < m_groups.size(); ++g) {
        const GoalGroup& group = m_groups.at(g);
        int picked = 0;
        for (int j = 0; j < group.proposals.size(); ++j) {
            picked += m_selection.contains(GoalProposalConfig::groupKey(m_groups, g, j)) ? 1 : 0;
        }
        const bool expanded = !m_collapsed.contains(group.subjectId);
        column->addWidget(sectionHeader(group.subjectLabel, int(group.proposals.size()), picked,
                                        expanded, !m_drawnCollapsed.contains(group.subjectId),
                                        [this, id = group.subjectId] { toggleSection(id); }));
        if (!expanded) {
            continue;
        }
        for (int j = 0; j < group.proposals.size(); ++j) {
            const QString key = GoalProposalConfig::groupKey(m_groups, g, j);
            column->addWidget(proposalCard(group.proposals.at(j), m_selection.contains(key),
                                           j % 2 == 1, [this, key] { toggleKey(key); }));
        }
    }
    if (!m_ungrouped.isEmpty()) {
        int picked = 0;
        for (int i = 0; i < m_ungrouped.size(); ++i) {
            picked += m_selection.contains(GoalProposalConfig::ungroupedKey(i)) ? 1 : 0;
        }
        column->addWidget(sectionHeader(QStringLiteral("For you"), int(m_ungrouped.size()), picked,
                                        !m_ungroupedCollapsed, !m_drawnUngroupedCollapsed,
                                        [this] { toggleUngroupedSection(); }));
        if (!m_ungroupedCollapsed) {
            for (int i = 0; i < m_ungrouped.size(); ++i) {
                const QString key = GoalProposalConfig::ungroupedKey(i);
                column->addWidget(proposalCard(m_ungrouped.at(i), m_selection.contains(key),
                                               i % 2 == 1, [this, key] { toggleKey(key); }));
            }
        }
    }
    for (int i = 0; i < m_custom.size(); ++i) {
        auto* texts = new QWidget;
        auto* textColumn = new QVBoxLayout(texts);
        textColumn->setContentsMargins(0, 0, 0, 0);
        textColumn->setSpacing(2);
        textColumn->addWidget(OnboardingPlanParts::text(m_custom.at(i), TextStyles::rowTitle));
        textColumn->addWidget(OnboardingPlanParts::text(QStringLiteral("Added by you"),
                                                        TextStyles::note, Ink::tertiary));
        texts->setObjectName(QStringLiteral("stretch"));
        auto* tick = new ElegantTickBox(true, &accent);
        tick->setEnabled(false);
        tick->setAccessibleName(m_custom.at(i));
        auto* remove =
            new TextActionButton(new LineIconView(AppIcons::close, 14, &AppTheme::txtTertiary),
                                 [this, i] { removeCustomItem(i); });
        remove->setObjectName(QStringLiteral("goal-custom-remove"));
        remove->setAccessibleName(QStringLiteral("Remove ") + m_custom.at(i));
        auto* card = new ElegantCard(hbox({tick, texts, remove}, 12));
        card->setObjectName(QStringLiteral("goal-custom"));
        card->setElevation(ElegantElevation::flat);
        card->setRadius(8);
        card->setAccent(AppTheme::tokens(card).accent);
        column->addWidget(card);
    }
    if (m_allowCustom) {
        auto* field = new ElegantTextField;
        field->setObjectName(QStringLiteral("goals-add-field"));
        field->setHintText(QStringLiteral("Add your own goal in plain words"));
        field->setAccessibleName(QStringLiteral("Add your own goal in plain words"));
        field->setText(m_customText->text());
        field->setObjectName(QStringLiteral("stretch"));
        m_addField = field;
        TextController* controller = m_customText;
        connect(field, &ElegantTextField::textEdited, controller,
                [controller](const QString& value) { controller->setText(value); });
        connect(field, &ElegantTextField::submitted, this,
                [this] { QTimer::singleShot(0, this, [this] { addCustomItem(); }); });
        auto* add =
            new TextActionButton(QStringLiteral("Add"), TextStyles::actionLabel, &accent, [this] {
                QTimer::singleShot(0, this, [this] { addCustomItem(); });
            });
        add->setObjectName(QStringLiteral("goals-add"));
        add->setAccessibleName(QStringLiteral("Add"));
        auto* box = new ElegantCard(
            hbox({new LineIconView(AppIcons::plus, 16, &AppTheme::txtTertiary), field, add}));
        box->setObjectName(QStringLiteral("goals-add-box"));
        box->setElevation(ElegantElevation::flat);
        box->setRadius(8);
        column->addWidget(box);
    }
    if (totalSelected() > kSoftCap) {
        column->addWidget(
            noteBox(AppIcons::lightbulb,
                    QStringLiteral("Starting with a few focused goals works better. You can "
                                   "add more once we get going."),
                    QStringLiteral("goals-soft-cap")));
    }
    const bool enabled = canContinue();
    auto* status =
        stretchText(statusText(), enabled ? TextStyles::labelEmphasis : TextStyles::cardText,
                    enabled ? Ink::secondary : Ink::tertiary);
    status->setObjectName(QStringLiteral("stretch"));
    auto* next = new PrimaryButton(
        m_committing ? QStringLiteral("Saving...") : QStringLiteral("Continue"),
        enabled ? std::function<void()>([this] { onContinue(); }) : std::function<void()>());
    next->setObjectName(QStringLiteral("goals-continue"));
    next->setAccessibleName(QStringLiteral("Continue"));
    next->setRadius(CornerRadii::all(8));
    next->setHeight(44);
    auto* footer = hbox({status, next}, 12);
    footer->setObjectName(QStringLiteral("goals-footer"));
    column->addWidget(footer);
    m_drawnCollapsed = m_collapsed;
    m_drawnUngroupedCollapsed = m_ungroupedCollapsed;
    return box;
}

void OnboardingGoalsPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(goalsSkeleton());
        break;
    case View::crafting:
        m_column->addWidget(craftingState());
        break;
    case View::loadFailed: {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("goals-error"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 40, 0, 40);
        column->setSpacing(12);
        column->addWidget(
            OnboardingPlanParts::text(QStringLiteral("We couldn't load your goal suggestions."),
                                      TextStyles::rowHeading),
            0, Qt::AlignHCenter);
        column->addWidget(new ClampedTextLabel(m_controller->loadError().value_or(QString()),
                                               TextStyles::cardText, &AppTheme::txtTertiary, 3),
                          0, Qt::AlignHCenter);
        auto* retry = new PrimaryButton(QStringLiteral("Retry"), [this] { bootstrap(); });
        retry->setObjectName(QStringLiteral("goals-retry"));
        retry->setAccessibleName(QStringLiteral("Retry"));
        column->addWidget(retry, 0, Qt::AlignHCenter);
        m_column->addWidget(box);
        break;
    }
    case View::list:
        m_column->addWidget(buildList());
        break;
    }
    m_column->addStretch(1);
}
