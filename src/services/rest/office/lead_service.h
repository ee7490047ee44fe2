#pragma once

#include <QString>

#include <qcorotask.h>

#include <exception>

// Leads left for the people who run the service. Stateless; talks through the shared DioClient.
class LeadService final {
public:
    LeadService() = delete;

    // POST "/lead/submit" with {"kind": "CONTACT", "payload": {"email", "name", "phone",
    // "message"}}: the trimmed e-mail always; the trimmed name when not empty, else the
    // signed-in user's name when not blank; phone and message (trimmed) only when not empty.
    // Failures of the call are logged ("[LeadService] submit (CONTACT) failed: ...") and reach
    // the caller.
    static QCoro::Task<void> submitContact(QString email, QString message, QString name,
                                           QString phone);

    // The user's text for a failed submission.
    [[nodiscard]] static QString failureText(const std::exception_ptr& failure);
};
