#include "state/people/contact_detail_controller.h"

#include "services/net/logged_call.h"
#include "services/net/translate_error.h"

namespace {

const QString kDetailNoPermission = QStringLiteral("You don't have permission to do this.");

} // namespace

ContactDetailController::ContactDetailController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
}

ContactDetailController::~ContactDetailController() = default;

QString ContactDetailController::messageOf(const std::exception_ptr& error)
{
    return friendlyErrorMessage(error);
}

QCoro::Task<void> ContactDetailController::load()
{
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await m_load.run([&] { return m_inputs.getContact(m_inputs.contactId); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = RestCall::plainText(outcome.error());
    } else {
        m_contact = outcome.value();
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<std::variant<QList<ContactList>, QString>>>
ContactDetailController::fetchLists()
{
    using Answer = std::variant<QList<ContactList>, QString>;
    auto outcome = co_await m_actions.run(
        [&] { return m_inputs.combinedLists(PaginationParams{.page = 1, .limit = 100}); });
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        co_return Answer(messageOf(outcome.error()));
    }
    co_return Answer(outcome.value().items());
}

QCoro::Task<std::optional<ContactDetailController::Result>>
ContactDetailController::addToLists(QStringList listIds)
{
    if (!m_inputs.mayManageLists) {
        co_return Result{false, kDetailNoPermission};
    }
    for (const QString& listId : listIds) {
        auto outcome =
            co_await m_actions.run([&] { return m_inputs.addToList(listId, m_inputs.contactId); });
        if (outcome.dropped()) {
            co_return std::nullopt;
        }
        if (outcome.failed()) {
            co_return Result{false, messageOf(outcome.error())};
        }
    }
    co_return Result{true, {}};
}

QCoro::Task<std::optional<ContactDetailController::Result>>
ContactDetailController::removeFromList(QString listId)
{
    if (!m_inputs.mayManageLists) {
        co_return Result{false, kDetailNoPermission};
    }
    auto outcome =
        co_await m_actions.run([&] { return m_inputs.removeFromList(listId, m_inputs.contactId); });
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        co_return Result{false, messageOf(outcome.error())};
    }
    co_return Result{true, {}};
}

QCoro::Task<std::optional<ContactDetailController::Result>> ContactDetailController::deleteContact()
{
    if (!m_inputs.mayManageContacts) {
        co_return Result{false, kDetailNoPermission};
    }
    auto outcome =
        co_await m_actions.run([&] { return m_inputs.deleteContact(m_inputs.contactId); });
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        co_return Result{false, messageOf(outcome.error())};
    }
    co_return Result{true, {}};
}
