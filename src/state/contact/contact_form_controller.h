#pragma once

#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

// The sending of the contact form: one lead at a time (the pending submission is the busy
// flag), its outcome announced for the form after changed().
//
// Lifetime: owned by its form. Destroying it aborts the submission still running; nothing is
// announced after. UI thread only.
class ContactFormController final : public QObject {
    Q_OBJECT
public:
    explicit ContactFormController(QObject* parent = nullptr);
    ~ContactFormController() override;

    [[nodiscard]] bool isSubmitting() const { return m_submit.isPending(); }

    // Nothing while a submission runs.
    QCoro::Task<void> submit(QString email, QString message, QString name, QString phone);

Q_SIGNALS:
    // Whenever a submission starts or ends.
    void changed();
    void submitted();
    // The text the form shows for the failure.
    void submitFailed(const QString& text);

private:
    PendingRequest m_submit;
};
