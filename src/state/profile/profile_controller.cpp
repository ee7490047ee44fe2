#include "state/profile/profile_controller.h"

#include "repositories/decision_repository.h"
#include "services/net/repository_conventions.h"
#include "services/rest/auth/user_service.h"
#include "services/rest/knowledge/leader_profile_data.h"
#include "services/stores/data_cache.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <exception>
#include <utility>

using Json = nlohmann::ordered_json;

namespace {

// The text of a failure that is a standard exception; any other failure goes on to the caller.
QString profileErrorTextOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return RepositoryConventions::errorText(failure);
    }
}

} // namespace

ProfileController::ProfileController(QObject* parent)
    : QObject(parent)
{
    for (const char* key : LeaderProfileData::kPromptKeys) {
        m_prompts.insert(QString::fromLatin1(key), QString());
    }
}

ProfileController::~ProfileController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_load.cancel();
    m_saves.cancelAll();
    blockSignals(false);
}

void ProfileController::setLoading()
{
    m_phase = Phase::loading;
    Q_EMIT changed();
}

void ProfileController::forgetCached()
{
    setLoading();
    try {
        DataCache::clear(UserService::kProfileCacheKey);
        DataCache::clear(LeaderProfileData::kPromptsCacheKey);
    } catch (const std::exception& error) {
        consolePrint(lcStore(), QStringLiteral("Cache clear failed: ") +
                                    RepositoryConventions::errorText(error));
    }
}

QCoro::Task<void> ProfileController::load()
{
    auto readingProfile = m_load.run([] { return UserService::fetchUserProfile(); });
    setLoading();
    auto profileRead = co_await std::move(readingProfile);
    if (profileRead.dropped()) {
        co_return;
    }
    std::optional<Json> profile;
    if (profileRead.failed()) {
        consolePrint(lcSettings(), QStringLiteral("Profile page error: ") +
                                       profileErrorTextOf(profileRead.error()));
    } else {
        profile = std::move(profileRead.value());
        if (profile && !profile->is_object()) {
            profile.reset();
        }
    }
    if (!profile) {
        m_phase = Phase::failed;
        Q_EMIT changed();
        co_return;
    }
    auto readingPrompts = m_load.run([] { return LeaderProfileData::fetchPrompts(); });
    auto promptsRead = co_await std::move(readingPrompts);
    if (promptsRead.dropped()) {
        co_return;
    }
    if (promptsRead.failed()) {
        promptsRead.rethrow();
    }
    auto readingDecisions = m_load.run([]() -> QCoro::Task<QList<Decision>> {
        const DecisionRepository repository;
        PaginatedResponse<Decision> page = co_await repository.getDecisions(PaginationParams{1, 5});
        co_return page.items();
    });
    auto decisionsRead = co_await std::move(readingDecisions);
    if (decisionsRead.dropped()) {
        co_return;
    }
    QList<Decision> decisions;
    if (decisionsRead.failed()) {
        consolePrint(lcOffice(), QStringLiteral("Error fetching decisions: ") +
                                     profileErrorTextOf(decisionsRead.error()));
    } else {
        decisions = std::move(decisionsRead.value());
    }
    m_profile = std::move(profile);
    m_prompts = std::move(promptsRead.value());
    m_decisions = decisions.mid(0, 5);
    m_phase = Phase::loaded;
    Q_EMIT changed();
}

QCoro::Task<void> ProfileController::savePrompt(QString key, QString text)
{
    const QString previous = m_prompts.value(key);
    m_prompts.insert(key, text);
    Q_EMIT changed();
    auto saving = m_saves.run([&key, &text] { return LeaderProfileData::savePrompt(key, text); });
    auto saved = co_await std::move(saving);
    if (saved.dropped() || !saved.failed()) {
        co_return;
    }
    consolePrint(lcSettings(),
                 QStringLiteral("Error saving prompt: ") + profileErrorTextOf(saved.error()));
    m_prompts.insert(key, previous);
    Q_EMIT changed();
    Q_EMIT saveFailed();
}
