#include "state/notes/memory_controllers.h"

#include "services/rest/knowledge/memory_api.h"

using namespace Qt::Literals::StringLiterals;

MemoryController::MemoryController(const MemoryApi& api, QObject* parent)
    : QObject(parent)
    , m_api(api)
{
}

MemoryController::~MemoryController() = default;

MemoryController::Phase MemoryController::phase() const
{
    if (!m_inventory && !m_error) {
        return Phase::loading;
    }
    return m_error ? Phase::error : Phase::content;
}

QCoro::Task<void> MemoryController::load(QString search)
{
    m_error.reset();
    const QString trimmed = search.trimmed();
    const MemoryApi* api = &m_api;
    auto request = m_load.run([api, trimmed] {
        return api->getInventory(trimmed.isEmpty() ? std::nullopt : std::optional(trimmed));
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = u"I could not load your memory just now."_s;
    } else {
        m_inventory = outcome.value();
        m_loadedSearch = trimmed;
    }
    Q_EMIT changed();
}

MemoryHistoryController::MemoryHistoryController(const MemoryApi& api, QString ruleId,
                                                 QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_id(std::move(ruleId))
{
}

MemoryHistoryController::~MemoryHistoryController() = default;

QCoro::Task<void> MemoryHistoryController::load()
{
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    const MemoryApi* api = &m_api;
    const QString id = m_id;
    auto request = m_load.run([api, id] { return api->getHistory(id); });
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = u"I couldn't load earlier versions just now."_s;
    } else {
        m_entries = outcome.value();
    }
    Q_EMIT changed();
}

PlaybookRuleController::PlaybookRuleController(const MemoryApi& api, MemoryNote rule,
                                               QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_rule(std::move(rule))
{
}

PlaybookRuleController::~PlaybookRuleController() = default;

QString PlaybookRuleController::initialTitle() const
{
    return m_rule.title() == QLatin1String(kUntitled) ? QString() : m_rule.title();
}

QCoro::Task<bool> PlaybookRuleController::save(QString title, QString content)
{
    if (m_request.isPending()) {
        co_return false;
    }
    m_error.reset();
    const MemoryApi* api = &m_api;
    const QString id = m_rule.id();
    const QString newTitle = title.trimmed();
    const QString newContent = content.trimmed();
    auto request = m_request.run(
        [api, id, newTitle, newContent] { return api->updatePlaybook(id, newContent, newTitle); });
    Q_EMIT changed();
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.failed()) {
        m_error = u"I couldn't save your edits — try again?"_s;
    }
    Q_EMIT changed();
    co_return outcome.succeeded();
}

QCoro::Task<bool> PlaybookRuleController::forget()
{
    if (m_request.isPending()) {
        co_return false;
    }
    m_error.reset();
    const MemoryApi* api = &m_api;
    const QString id = m_rule.id();
    auto request = m_request.run([api, id] { return api->deleteNote(id); });
    Q_EMIT changed();
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.failed()) {
        m_error = u"I couldn't forget it just now — try again?"_s;
    }
    Q_EMIT changed();
    co_return outcome.succeeded();
}
