#include "state/landing/leader_profile_controller.h"

#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "repositories/decision_repository.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/rest/auth/user_service.h"
#include "services/rest/knowledge/leader_profile_data.h"
#include "services/stores/data_cache.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <exception>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

void logFailure(const QString& prefix, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        consolePrint(lcPeople(), prefix + RepositoryConventions::errorText(thrown));
    }
}

struct ProfileRead {
    Json profile;
    QMap<QString, QString> prompts;
};

QCoro::Task<ProfileRead> fetchProfileAndPrompts(std::optional<SessionTeamMembership> leader)
{
    ProfileRead read;
    read.profile = co_await LeaderProfileData::fetchProfile(std::move(leader));
    read.prompts = co_await LeaderProfileData::fetchPrompts();
    co_return read;
}

QCoro::Task<QList<Decision>> fetchFirstDecisions()
{
    const DecisionRepository repository;
    PaginatedResponse<Decision> page = co_await repository.getDecisions(PaginationParams{1, 3});
    co_return page.items();
}

} // namespace

LeaderProfileController::LeaderProfileController(SessionReader loadSession, QObject* parent)
    : QObject(parent)
    , m_loadSession(std::move(loadSession))
{
    for (const char* key : LeaderProfileData::kPromptKeys) {
        m_prompts.insert(QString::fromLatin1(key), QString());
    }
}

LeaderProfileController::~LeaderProfileController() = default;

void LeaderProfileController::start()
{
    AsyncErrors::detach(run());
}

bool LeaderProfileController::isLoading() const
{
    return m_sessionRead.isPending() || m_profileRead.isPending();
}

bool LeaderProfileController::isLoadingDecisions() const
{
    return m_sessionRead.isPending() || m_decisionsRead.isPending();
}

QCoro::Task<void> LeaderProfileController::run()
{
    if (m_loadSession) {
        // Each task is made in a statement of its own and then awaited: a lambda with captures
        // that is a temporary of the awaiting full-expression is destroyed twice by GCC 12.
        auto read = m_sessionRead.run([load = m_loadSession] { return load(); });
        auto outcome = co_await std::move(read);
        if (outcome.dropped()) {
            co_return;
        }
        if (outcome.failed()) {
            logFailure(QStringLiteral("Error loading session context: "), outcome.error());
        } else if (outcome.value()) {
            m_session = std::move(outcome.value());
            Q_EMIT changed();
        }
    }
    AsyncErrors::detach(readProfile());
    AsyncErrors::detach(readDecisions());
}

void LeaderProfileController::reloadProfile()
{
    AsyncErrors::detach(readProfile());
}

void LeaderProfileController::forgetCachedProfile()
{
    DataCache::clear(UserService::kProfileCacheKey);
}

QCoro::Task<void> LeaderProfileController::readProfile()
{
    auto read = m_profileRead.run([leader = LeaderProfileData::leaderMembership(m_session)] {
        return fetchProfileAndPrompts(leader);
    });
    // Loading from now on.
    Q_EMIT changed();
    auto outcome = co_await std::move(read);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        logFailure(QStringLiteral("Error fetching profile data: "), outcome.error());
    } else {
        m_profile = std::move(outcome.value().profile);
        m_prompts = std::move(outcome.value().prompts);
    }
    Q_EMIT changed();
}

QCoro::Task<void> LeaderProfileController::readDecisions()
{
    auto read = m_decisionsRead.run([] { return fetchFirstDecisions(); });
    auto outcome = co_await std::move(read);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        logFailure(QStringLiteral("Error fetching decisions: "), outcome.error());
    } else {
        m_decisions = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QCoro::Task<bool> LeaderProfileController::savePrompt(QString key, QString text)
{
    const QString previous = m_prompts.value(key);
    m_prompts.insert(key, text);
    Q_EMIT changed();
    auto save = m_saves.run([key, text] {
        // The user's text is saved even when the screen closes meanwhile.
        const HttpCancelToken::Ambient detached(nullptr);
        return LeaderProfileData::savePrompt(key, text);
    });
    auto outcome = co_await std::move(save);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.failed()) {
        logFailure(QStringLiteral("Error saving prompt: "), outcome.error());
        m_prompts.insert(key, previous);
        Q_EMIT changed();
        co_return false;
    }
    co_return true;
}
