#include "state/supporters/my_supporters_controller.h"

#include "state/supporters/supporter_failure.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <exception>
#include <utility>

namespace {

struct FirstPage {
    PaginatedResponse<EnrichedSupporter> supporters;
    QStringList tags;
};

// Both requests start before the first suspension, so both carry the caller's cancel token.
QCoro::Task<FirstPage> fetchFirstPage(SupporterRepository repository,
                                      std::optional<SupportLevel> level, QStringList tags)
{
    auto supporters = repository.getSupporters(
        PaginationParams{.page = 1, .limit = MySupportersController::kPageSize}, level,
        tags.isEmpty() ? std::nullopt : std::optional<QStringList>(tags));
    auto allTags = repository.getAllTags();
    // Both are awaited whatever the first one gives, so neither is left running unowned.
    std::exception_ptr failure;
    std::optional<PaginatedResponse<EnrichedSupporter>> page;
    try {
        page = co_await std::move(supporters);
    } catch (...) {
        failure = std::current_exception();
    }
    QStringList known;
    try {
        known = co_await std::move(allTags);
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return FirstPage{std::move(*page), std::move(known)};
}

} // namespace

MySupportersController::MySupportersController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

MySupportersController::~MySupportersController()
{
    blockSignals(true);
    m_load.cancel();
    m_more.cancel();
    m_tags.cancelAll();
    blockSignals(false);
}

MySupportersController::Phase MySupportersController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    return m_error ? Phase::error : Phase::content;
}

SupporterRules::LevelCounts MySupportersController::counts() const
{
    return SupporterRules::levelCounts(m_metadata, m_supporters.size());
}

QCoro::Task<void> MySupportersController::load()
{
    // A further page asked for under the old filters is no longer wanted.
    m_more.cancel();
    const SupporterRepository repository = m_in.repository;
    const std::optional<SupportLevel> level = m_level;
    const QStringList tags = m_selectedTags;
    auto loading =
        m_load.run([repository, level, tags] { return fetchFirstPage(repository, level, tags); });
    m_loading = true;
    m_error.reset();
    m_page = 1;
    m_hasMore = true;
    Q_EMIT changed();
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = QStringLiteral("Failed to load supporters");
        Q_EMIT changed();
        co_return;
    }
    FirstPage& first = outcome.value();
    m_supporters = first.supporters.items();
    m_metadata = first.supporters.metadata();
    m_hasMore = first.supporters.pagination().hasNext();
    m_allTags = std::move(first.tags);
    refilter();
    Q_EMIT changed();
}

QCoro::Task<void> MySupportersController::loadMore()
{
    if (m_more.isPending() || !m_hasMore || m_loading) {
        co_return;
    }
    const qint64 next = m_page + 1;
    const std::optional<SupportLevel> level = m_level;
    const QStringList tags = m_selectedTags;
    auto loading = m_more.run([this, next, level, tags] {
        return m_in.repository.getSupporters(
            PaginationParams{.page = next, .limit = kPageSize}, level,
            tags.isEmpty() ? std::nullopt : std::optional<QStringList>(tags));
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        // The page number stays: the next scroll to the end asks for the same page.
        Q_EMIT changed();
        co_return;
    }
    m_page = next;
    m_supporters.append(outcome.value().items());
    m_hasMore = outcome.value().pagination().hasNext();
    refilter();
    Q_EMIT changed();
}

void MySupportersController::startLoad()
{
    AsyncErrors::detach(load());
}

void MySupportersController::setLevel(std::optional<SupportLevel> level)
{
    if (level == m_level) {
        return;
    }
    m_level = level;
    startLoad();
}

void MySupportersController::toggleTag(const QString& tag)
{
    if (m_selectedTags.contains(tag)) {
        m_selectedTags.removeAll(tag);
    } else {
        m_selectedTags.append(tag);
    }
    startLoad();
}

void MySupportersController::setSearch(const QString& text)
{
    m_search = text;
    refilter();
    Q_EMIT changed();
}

void MySupportersController::refilter()
{
    if (m_supporters.isEmpty()) {
        m_shown.clear();
        return;
    }
    m_shown = SupporterRules::matchingSupporters(m_supporters, m_search);
}

QCoro::Task<void> MySupportersController::addTag(QString supporterId, QString tag)
{
    return changeTag(true, std::move(supporterId), std::move(tag));
}

QCoro::Task<void> MySupportersController::removeTag(QString supporterId, QString tag)
{
    return changeTag(false, std::move(supporterId), std::move(tag));
}

QCoro::Task<void> MySupportersController::changeTag(bool add, QString supporterId, QString tag)
{
    if (!m_in.canManage || tag.trimmed().isEmpty()) {
        co_return;
    }
    SupporterRepository repository = m_in.repository;
    const QStringList ids{supporterId};
    const QStringList tags{tag};
    auto changing = m_tags.run([repository, add, ids, tags]() mutable {
        return add ? repository.addTags(ids, tags) : repository.removeTags(ids, tags);
    });
    auto outcome = co_await std::move(changing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        debugPrint(lcPeople(), (add ? QStringLiteral("Failed to add tag: ")
                                    : QStringLiteral("Failed to remove tag: ")) +
                                   SupporterFailure::textOf(outcome.error()));
        co_return;
    }
    Q_EMIT tagsChanged();
    startLoad();
}
