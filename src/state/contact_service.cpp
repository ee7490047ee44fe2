#include "state/contact_service.h"

#include "repositories/contact_repository.h"
#include "services/dio_client.h"
#include "utils/async_errors.h"
#include "utils/console.h"

#include <exception>
#include <stdexcept>

QCoro::Task<Contact> ContactService::getContact(QString id) const
{
    std::exception_ptr failure;
    try {
        const QString trimmed = id.trimmed();
        if (trimmed.isEmpty()) {
            throw std::invalid_argument("Contact ID cannot be empty");
        }
        ContactRepository repository(DioClient::instance());
        auto contact = co_await repository.getContact(trimmed);
        co_return contact;
    } catch (...) {
        failure = std::current_exception();
    }
    consolePrint(QStringLiteral("[ContactService] Error getting contact: ") +
                 AsyncErrors::describe(failure));
    std::rethrow_exception(failure);
}
