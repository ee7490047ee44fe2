#include "state/people/contact_picker_controller.h"

#include "services/net/logged_call.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

namespace {

std::optional<QString> pickerQueryOf(const QString& applied)
{
    return applied.isEmpty() ? std::nullopt : std::optional<QString>(applied);
}

} // namespace

ContactPickerController::ContactPickerController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSearchDelayMs);
    connect(&m_debounce, &QTimer::timeout, this, &ContactPickerController::applyPendingSearch);
}

ContactPickerController::~ContactPickerController() = default;

void ContactPickerController::toggle(const QString& contactId)
{
    if (m_selection.contains(contactId)) {
        m_selection.removeAll(contactId);
    } else {
        m_selection.append(contactId);
    }
    Q_EMIT changed();
}

void ContactPickerController::setSearchText(const QString& text)
{
    m_typed = text.trimmed();
    m_debounce.start();
}

void ContactPickerController::applyPendingSearch()
{
    if (m_typed == m_applied) {
        return;
    }
    m_applied = m_typed;
    AsyncErrors::detach(loadFirstPage());
}

void ContactPickerController::clearSearch()
{
    m_debounce.stop();
    m_typed.clear();
    if (m_applied.isEmpty()) {
        return;
    }
    m_applied.clear();
    AsyncErrors::detach(loadFirstPage());
}

void ContactPickerController::onScrolled(int offset, int maximum)
{
    if (!m_hasMore || isLoadingFirst() || isLoadingMore() || maximum <= 0) {
        return;
    }
    if (offset >= maximum * 0.8) {
        AsyncErrors::detach(loadMore());
    }
}

QCoro::Task<void> ContactPickerController::loadFirstPage()
{
    m_debounce.stop();
    m_moreLoad.cancel();
    m_error.clear();
    const PaginationParams request{.page = 1, .limit = kPageSize};
    const std::optional<QString> search = pickerQueryOf(m_applied);
    auto running = m_firstLoad.run([&] { return m_inputs.combinedContacts(request, search); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = RestCall::plainText(outcome.error());
    } else {
        m_contacts = outcome.value().items();
        m_lastPage = 1;
        m_hasMore = outcome.value().pagination().hasNext();
    }
    Q_EMIT changed();
}

QCoro::Task<void> ContactPickerController::loadMore()
{
    if (isLoadingMore() || isLoadingFirst() || !m_hasMore) {
        co_return;
    }
    const PaginationParams request{.page = m_lastPage + 1, .limit = kPageSize};
    const std::optional<QString> search = pickerQueryOf(m_applied);
    auto running = m_moreLoad.run([&] { return m_inputs.combinedContacts(request, search); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        consolePrint(lcPeople(), QStringLiteral("[MultiSelectSheet] loadMore failed: ") +
                                     RestCall::plainText(outcome.error()));
    } else {
        m_contacts.append(outcome.value().items());
        m_lastPage += 1;
        m_hasMore = outcome.value().pagination().hasNext();
    }
    Q_EMIT changed();
}
