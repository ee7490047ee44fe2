#include "widgets/onboarding/substeps/strategy_proposal_substep_card.h"

#include "models/json_object.h"
#include "services/rest/office/strategy_service.h"
#include "services/rest/setup/authoring_service.h"
#include "state/navigation_sink.h"
#include "state/strategist/strategist_adapters.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/uri_components.h"
#include "widgets/strategist_substrate/strategist_renderer.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

// A string unchanged, another present value in its text form, missing or null empty.
QString proposalText(const Json& entry, const char* key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || found->is_null()) {
        return {};
    }
    if (found->is_string()) {
        return QString::fromStdString(found->get<std::string>());
    }
    return QString::fromStdString(found->dump());
}

std::optional<QStringList> proposalTexts(const Json& entry, const char* key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_array()) {
        return std::nullopt;
    }
    QStringList texts;
    for (const Json& item : *found) {
        if (item.is_string()) {
            texts.append(QString::fromStdString(item.get<std::string>()));
        }
    }
    return texts;
}

Json acceptedOutputs(const QString& strategyId)
{
    return Json{{"acceptedStrategyIds", Json::array({strategyId.toStdString()})},
                {"skipped", false}};
}

Json skipOutputs()
{
    return Json{{"acceptedStrategyIds", Json::array()}, {"skipped", true}};
}

} // namespace

QList<OnboardingStrategyProposal> OnboardingStrategyProposal::listFrom(const Json& config)
{
    QList<OnboardingStrategyProposal> proposals;
    if (!config.is_object()) {
        return proposals;
    }
    const auto list = config.find("strategyProposals");
    if (list == config.end() || !list->is_array()) {
        return proposals;
    }
    for (const Json& entry : *list) {
        if (!entry.is_object()) {
            continue;
        }
        OnboardingStrategyProposal proposal;
        proposal.strategyId = proposalText(entry, "strategyId");
        proposal.goalId = proposalText(entry, "goalId");
        proposal.name = proposalText(entry, "name");
        proposal.narrative = proposalText(entry, "narrative");
        if (const auto advisory = entry.find("overlapAdvisory");
            advisory != entry.end() && advisory->is_string()) {
            proposal.overlapAdvisory = QString::fromStdString(advisory->get<std::string>());
        }
        if (const auto warnings = entry.find("competitionWarnings");
            warnings != entry.end() && warnings->is_array()) {
            QList<std::pair<QString, QString>> read;
            for (const Json& warning : *warnings) {
                if (warning.is_object()) {
                    read.append(
                        {proposalText(warning, "reason"), proposalText(warning, "strategyId")});
                }
            }
            proposal.competitionWarnings = read;
        }
        proposal.subjectNames = proposalTexts(entry, "subjectNames");
        proposal.routineDescriptions = proposalTexts(entry, "routineDescriptions");
        if (const auto window = entry.find("aggregationWindowMinutes");
            window != entry.end() && window->is_number()) {
            if (window->is_number_integer()) {
                proposal.aggregationWindowMinutes = window->get<qint64>();
            } else {
                const double minutes = window->get<double>();
                if (std::isfinite(minutes) && std::abs(minutes) < 1e15) {
                    proposal.aggregationWindowMinutes = static_cast<qint64>(std::trunc(minutes));
                }
            }
        }
        proposals.append(std::move(proposal));
    }
    return proposals;
}

Json StrategyProposalSubstepCard::tweakContext(const OnboardingStrategyProposal& proposal)
{
    Json context = Json::object();
    if (!proposal.goalId.isEmpty()) {
        context["goalId"] = proposal.goalId.toStdString();
    }
    context["existingStrategyId"] = proposal.strategyId.toStdString();
    return context;
}

StrategyProposalSubstepCard::StrategyProposalSubstepCard(SubstepDescriptor descriptor,
                                                         SubstepCommit onCommit,
                                                         std::function<void(const QString&)> push,
                                                         QWidget* parent)
    : QWidget(parent)
    , m_onCommit(std::move(onCommit))
    , m_push(std::move(push))
    , m_proposals(OnboardingStrategyProposal::listFrom(descriptor.config))
{
    setObjectName(QStringLiteral("strategy-proposal-") + descriptor.substepId);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 12));
    if (m_proposals.isEmpty()) {
        auto* card = new ElegantCard;
        QVBoxLayout* body = card->bodyLayout();
        body->setSpacing(ZoomScope::pxi(this, 10));
        body->addWidget(new ElegantSectionLabel(QStringLiteral("No plan ready yet")));
        auto* line = new StyledTextLabel(
            QStringLiteral("I'll put one together for you once we have your goals in. Skip for now "
                           "and we'll surface it on the Strategies page."),
            AppTheme::bodyMedium, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        line->setWordWrap(true);
        body->addWidget(line);
        auto* next = new PrimaryButton(QStringLiteral("Continue"), [this] { skip(); });
        next->setObjectName(QStringLiteral("strategy-proposal-continue"));
        next->setAccessibleName(QStringLiteral("Continue"));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(next);
        body->addLayout(row);
        column->addWidget(card);
        return;
    }
    m_renderer = new StrategistRenderer(StrategyRatificationDisplay{});
    column->addWidget(m_renderer);
    auto* skipButton = new TextActionButton(
        QStringLiteral("Skip for now"), TextStyles::labelSmallStrong,
        [](const QWidget* w) { return AppTheme::txtTertiary(w); }, [this] { skip(); });
    skipButton->setObjectName(QStringLiteral("strategy-proposal-skip"));
    skipButton->setAccessibleName(QStringLiteral("Skip for now"));
    column->addWidget(skipButton, 0, Qt::AlignHCenter);
    auto* errorCard = new ElegantCard;
    errorCard->setAccent(AppTheme::tokens(this).accent);
    m_errorLine = new StyledTextLabel(QString(), AppTheme::bodyMedium,
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_errorLine->setObjectName(QStringLiteral("strategy-proposal-error"));
    m_errorLine->setWordWrap(true);
    errorCard->bodyLayout()->addWidget(m_errorLine);
    m_errorCard = errorCard;
    column->addWidget(errorCard);
    refresh();
}

void StrategyProposalSubstepCard::refresh()
{
    if (!m_renderer) {
        return;
    }
    const OnboardingStrategyProposal& first = m_proposals.first();
    QList<OnboardingCompetitionWarning> warnings;
    for (const auto& [reason, strategyId] :
         first.competitionWarnings.value_or(QList<std::pair<QString, QString>>{})) {
        warnings.append({reason, strategyId});
    }
    StrategyRatificationDisplay display = onboardingProposalToRatification(
        first.aggregationWindowMinutes, warnings, first.name, first.narrative, [this] { lockIn(); },
        [this] { tweak(); }, first.overlapAdvisory, first.routineDescriptions, first.subjectNames);
    if (m_lockingIn) {
        display.primaryLabel = QStringLiteral("Locking in…");
    }
    m_renderer->setDisplay(display);
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorCard->setVisible(m_error.has_value());
}

void StrategyProposalSubstepCard::lockIn()
{
    if (m_proposals.isEmpty() || m_lockingIn) {
        return;
    }
    AsyncErrors::detach(runLockIn(m_proposals.first().strategyId));
}

QCoro::Task<void> StrategyProposalSubstepCard::runLockIn(QString strategyId)
{
    QPointer<StrategyProposalSubstepCard> self(this);
    m_lockingIn = true;
    m_error.reset();
    refresh();
    std::optional<Strategy> strategy;
    bool failed = false;
    try {
        strategy = co_await StrategyService().activateStrategy(strategyId);
    } catch (...) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    m_lockingIn = false;
    if (failed || !strategy) {
        m_error = QString::fromUtf8(kActivateFailed);
        refresh();
        co_return;
    }
    refresh();
    const SubstepCommit commit = m_onCommit;
    if (commit) {
        commit(SubstepResult{acceptedOutputs(strategyId)});
    }
}

void StrategyProposalSubstepCard::tweak()
{
    if (m_proposals.isEmpty() || m_openingChat) {
        return;
    }
    AsyncErrors::detach(runTweak(m_proposals.first()));
}

QCoro::Task<void> StrategyProposalSubstepCard::runTweak(OnboardingStrategyProposal proposal)
{
    QPointer<StrategyProposalSubstepCard> self(this);
    m_openingChat = true;
    m_error.reset();
    refresh();
    std::optional<QString> conversation;
    try {
        conversation = co_await AuthoringService().openSession(JsonObject(tweakContext(proposal)),
                                                               QStringLiteral("restrategize"));
    } catch (...) {
        conversation.reset();
    }
    if (!self) {
        co_return;
    }
    m_openingChat = false;
    if (!conversation) {
        m_error = QString::fromUtf8(kChatFailed);
        refresh();
        co_return;
    }
    refresh();
    const QString location =
        QStringLiteral("/conversation/") + UriComponents::encodePathComponent(*conversation);
    if (m_push) {
        m_push(location);
    } else {
        NavigationSink::instance().push(location);
    }
}

void StrategyProposalSubstepCard::skip()
{
    const SubstepCommit commit = m_onCommit;
    if (commit) {
        commit(SubstepResult{skipOutputs()});
    }
}
