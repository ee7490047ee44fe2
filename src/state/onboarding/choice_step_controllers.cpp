#include "state/onboarding/choice_step_controllers.h"

#include "utils/settled.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/text_controller.h"

#include <QTimer>

using Json = nlohmann::ordered_json;

// ---- shared -------------------------------------------------------------------------------

QCoro::Task<ChoiceStepController::ConfigRead> ChoiceStepController::readConfig(QString moduleId)
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->getState(); };
    auto outcome = co_await m_read.run(std::move(call));
    ConfigRead read;
    if (outcome.dropped()) {
        read.dropped = true;
        co_return read;
    }
    if (outcome.failed()) {
        setLoadError(AsyncErrors::describe(outcome.error()));
        setLoading(false);
        co_return read;
    }
    const WalkerState& state = outcome.value();
    if (state.currentSubstep && state.currentSubstep->moduleId != moduleId) {
        QTimer::singleShot(0, this, [this] { goToWalker(); });
        co_return read;
    }
    read.config = state.currentSubstep ? state.currentSubstep->configObject() : Json::object();
    co_return read;
}

QCoro::Task<std::optional<bool>> ChoiceStepController::commit(Json outputs, QString moduleId,
                                                              QString substepId)
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto request = [api, outputs = std::move(outputs), moduleId = std::move(moduleId),
                    substepId = std::move(substepId)]() mutable {
        return api->commitSubstep(std::move(outputs), std::move(moduleId), std::move(substepId));
    };
    auto outcome = co_await m_commit.run(std::move(request));
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        co_return false;
    }
    m_landed = true;
    goToWalker();
    co_return true;
}

void ChoiceStepController::goToWalker()
{
    Q_EMIT leave(QStringLiteral("/onboarding/walker"));
}

// ---- competitors --------------------------------------------------------------------------

CompetitorsController::CompetitorsController(Inputs inputs, QObject* parent)
    : ChoiceStepController(std::move(inputs), parent)
{
}

void CompetitorsController::bootstrap()
{
    startLoading();
    Q_EMIT changed();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> CompetitorsController::runBootstrap()
{
    const ConfigRead read = co_await readConfig(QStringLiteral("competitors"));
    if (read.dropped) {
        co_return;
    }
    if (read.config) {
        const Json& config = *read.config;
        const std::exception_ptr failure = failureOf([&] {
            QList<CompetitorProposalEntry> proposals;
            if (const Json* list = JsonRead::find(config, "competitorProposals");
                list && !list->is_array()) {
                (void)JsonRead::textFormList(config, "competitorProposals");
            }
            JsonRead::forEachObject(config, "competitorProposals", [&](const Json& item) {
                proposals.append(CompetitorProposalEntry::fromJson(item));
            });
            m_title = JsonRead::strictText(config, "title", QString::fromUtf8(kDefaultTitle));
            m_proposals = std::move(proposals);
            m_selectedIds.clear();
            for (const CompetitorProposalEntry& proposal : m_proposals) {
                m_selectedIds.append(proposal.id);
            }
            setLoading(false);
        });
        if (failure) {
            setLoadError(AsyncErrors::describe(failure));
            setLoading(false);
        }
    }
    Q_EMIT changed();
}

void CompetitorsController::toggleProposal(const QString& id)
{
    if (!m_selectedIds.removeOne(id)) {
        m_selectedIds.append(id);
    }
}

void CompetitorsController::onContinue()
{
    if (isCommitting() || isLoading()) {
        return;
    }
    Json confirmed = Json::array();
    for (const QString& id : m_selectedIds) {
        confirmed.push_back(id.toStdString());
    }
    Json deselected = Json::array();
    for (const CompetitorProposalEntry& proposal : m_proposals) {
        if (!m_selectedIds.contains(proposal.id)) {
            deselected.push_back(proposal.id.toStdString());
        }
    }
    Json outputs{{"confirmed", std::move(confirmed)}, {"deselected", std::move(deselected)}};
    AsyncErrors::detach(runCommit(std::move(outputs), QString::fromUtf8(kCommitFailed)));
}

void CompetitorsController::onSkip()
{
    if (isCommitting()) {
        return;
    }
    AsyncErrors::detach(runCommit(Json{{"skipped", true}}, QString::fromUtf8(kSkipFailed)));
}

QCoro::Task<void> CompetitorsController::runCommit(Json outputs, QString failure)
{
    QCoro::Task<std::optional<bool>> committing =
        commit(std::move(outputs), QStringLiteral("competitors"), QStringLiteral("confirm"));
    Q_EMIT changed();
    const std::optional<bool> landed = co_await std::move(committing);
    if (!landed || *landed) {
        co_return;
    }
    Q_EMIT changed();
    Q_EMIT commitFailed(failure);
}

// ---- achievement --------------------------------------------------------------------------

AchievementController::AchievementController(Inputs inputs, QObject* parent)
    : ChoiceStepController(std::move(inputs), parent)
{
}

bool AchievementController::canContinue() const
{
    return !isLoading() && !isCommitting() && !m_picked.isEmpty();
}

QStringList AchievementController::pickedTypes() const
{
    QStringList types;
    for (int position : m_picked) {
        const QString& type = m_proposals.at(position).type;
        if (!type.isEmpty() && !types.contains(type)) {
            types.append(type);
        }
    }
    return types;
}

void AchievementController::bootstrap()
{
    startLoading();
    Q_EMIT changed();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> AchievementController::runBootstrap()
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->getState(); };
    // This step reads its proposals whichever step the walker is on.
    auto outcome = co_await m_read.run(std::move(call));
    if (outcome.dropped()) {
        co_return;
    }
    QList<AchievementProposalEntry> proposals;
    const std::exception_ptr failure = failureOf([&] {
        if (outcome.failed()) {
            outcome.rethrow();
        }
        const WalkerState& state = outcome.value();
        if (state.currentSubstep) {
            JsonRead::forEachObject(state.currentSubstep->configObject(), "proposals",
                                    [&](const Json& item) {
                                        proposals.append(AchievementProposalEntry::fromJson(item));
                                    });
        }
    });
    if (failure) {
        setLoadError(AsyncErrors::describe(failure));
        setLoading(false);
        Q_EMIT changed();
        co_return;
    }
    m_proposals = std::move(proposals);
    m_picked.clear();
    for (int i = 0; i < m_proposals.size(); ++i) {
        m_picked.append(i);
    }
    m_allPicked = !m_proposals.isEmpty();
    setLoading(false);
    Q_EMIT changed();
    if (m_proposals.isEmpty()) {
        skip();
    }
}

void AchievementController::toggleProposal(int position, bool value)
{
    if (position < 0 || position >= m_proposals.size()) {
        return;
    }
    if (value) {
        if (!m_picked.contains(position)) {
            m_picked.append(position);
        }
    } else {
        m_picked.removeAll(position);
        m_allPicked = false;
    }
    if (m_picked.size() == m_proposals.size() && !m_proposals.isEmpty()) {
        m_allPicked = true;
    }
}

void AchievementController::toggleAll(bool value)
{
    m_allPicked = value;
    m_picked.clear();
    if (value) {
        for (int i = 0; i < m_proposals.size(); ++i) {
            m_picked.append(i);
        }
    }
}

void AchievementController::skip()
{
    if (isCommitting()) {
        return;
    }
    AsyncErrors::detach(runSubmit(std::nullopt));
}

void AchievementController::onContinue()
{
    if (!canContinue()) {
        return;
    }
    QStringList types = pickedTypes();
    if (types.isEmpty()) {
        return;
    }
    AsyncErrors::detach(runSubmit(std::move(types)));
}

QCoro::Task<void> AchievementController::runSubmit(std::optional<QStringList> types)
{
    m_submitError = false;
    Json outputs{{"picks", Json::array()}};
    if (types) {
        for (const QString& type : *types) {
            outputs["picks"].push_back(type.toStdString());
        }
    } else {
        outputs["skipped"] = true;
    }
    QCoro::Task<std::optional<bool>> committing =
        commit(std::move(outputs), QStringLiteral("achievement-proposal"), QStringLiteral("pick"));
    Q_EMIT changed();
    const std::optional<bool> landed = co_await std::move(committing);
    if (!landed || *landed) {
        co_return;
    }
    m_submitError = true;
    Q_EMIT changed();
}

// ---- footprint ----------------------------------------------------------------------------

FootprintController::FootprintController(Inputs inputs, QObject* parent)
    : ChoiceStepController(std::move(inputs), parent)
{
}

FootprintController::~FootprintController() = default;

bool FootprintController::canContinue() const
{
    if (isCommitting() || isLoading()) {
        return false;
    }
    for (const auto& row : m_rows) {
        if (row->hasName()) {
            return true;
        }
    }
    return false;
}

Json FootprintController::buildLocations() const
{
    Json locations = Json::array();
    for (const auto& row : m_rows) {
        if (!row->hasName()) {
            continue;
        }
        Json item{{"name", row->controller()->text().trimmed().toStdString()}};
        if (row->isHq()) {
            item["isHq"] = true;
        }
        locations.push_back(std::move(item));
    }
    return locations;
}

void FootprintController::bootstrap()
{
    startLoading();
    Q_EMIT changed();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> FootprintController::runBootstrap()
{
    const ConfigRead read = co_await readConfig(QStringLiteral("footprint"));
    if (read.dropped) {
        co_return;
    }
    if (read.config) {
        const Json& config = *read.config;
        const std::exception_ptr failure = failureOf([&] {
            const QString title =
                JsonRead::strictText(config, "title", QString::fromUtf8(kDefaultTitle));
            const Json* footprint = JsonRead::lenientObject(config, "footprintConfig");
            // The footprint settings have the shape of the research chapter's candidates.
            Json wrapped{{"operatesCandidates", footprint ? *footprint : Json::object()}};
            const OperatesChapterConfig settings = OperatesChapterConfig::fromConfig(wrapped);
            Q_EMIT rowsReplacing();
            m_rows.clear();
            for (const OperatesChapterConfig::Location& location : settings.locations) {
                m_rows.push_back(
                    std::make_unique<OperatesLocationRow>(location.name, location.isHq));
            }
            m_title = title;
            m_maxLocations = settings.maxLocations;
            m_description = settings.description;
            m_singleLocation = settings.singleLocationMode;
            setLoading(false);
        });
        if (failure) {
            setLoadError(AsyncErrors::describe(failure));
            setLoading(false);
        }
    }
    Q_EMIT changed();
}

bool FootprintController::addRow()
{
    if (qint64(m_rows.size()) >= m_maxLocations) {
        return false;
    }
    m_rows.push_back(std::make_unique<OperatesLocationRow>());
    return true;
}

bool FootprintController::removeRow(int index)
{
    if (m_rows.size() <= 1 || index < 0 || index >= int(m_rows.size())) {
        return false;
    }
    Q_EMIT rowsReplacing();
    m_rows.erase(m_rows.begin() + index);
    return true;
}

bool FootprintController::toggleHq(int index)
{
    if (index < 0 || index >= int(m_rows.size())) {
        return false;
    }
    const bool was = m_rows.at(index)->isHq();
    for (auto& row : m_rows) {
        row->setHq(false);
    }
    if (!was) {
        m_rows.at(index)->setHq(true);
    }
    return true;
}

void FootprintController::showRows()
{
    m_singleLocation = false;
}

void FootprintController::onContinue()
{
    if (isCommitting()) {
        return;
    }
    AsyncErrors::detach(runSubmit(Json{{"locations", buildLocations()}}));
}

void FootprintController::onSkip()
{
    if (isCommitting()) {
        return;
    }
    AsyncErrors::detach(runSubmit(Json{{"skipped", true}}));
}

QCoro::Task<void> FootprintController::runSubmit(Json outputs)
{
    m_saveError = false;
    QCoro::Task<std::optional<bool>> committing =
        commit(std::move(outputs), QStringLiteral("footprint"), QStringLiteral("locations"));
    Q_EMIT changed();
    const std::optional<bool> landed = co_await std::move(committing);
    if (!landed || *landed) {
        co_return;
    }
    m_saveError = true;
    Q_EMIT changed();
}
