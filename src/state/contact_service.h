#pragma once

#include "models/contact.h"

#include <QString>

#include <qcorotask.h>

// The contacts of the user as the pages use them, over a ContactRepository on the shared
// DioClient.
class ContactService final {
public:
    // The contact of the trimmed id. A blank id fails with "Contact ID cannot be empty" before
    // any request. Every failure is logged ("[ContactService] Error getting contact: <error>")
    // and raised to the caller.
    [[nodiscard]] QCoro::Task<Contact> getContact(QString id) const;
};
