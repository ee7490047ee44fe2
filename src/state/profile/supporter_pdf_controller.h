#pragma once

#include "services/net/request_scope.h"

#include <QObject>
#include <QUrl>

#include <qcorotask.h>

// The invite PDF of the help hub: POST "/supporters/onboarding-pdf", one at a time (the pending
// request is the busy flag), and its "signedUrl" when it is an https address with a host. A
// request's start and end are announced by changed(); its outcome by ready() or failed() just
// before the end.
//
// Lifetime: owned by its page. Destroying it aborts the request still running; nothing is
// announced after. UI thread only.
class SupporterPdfController final : public QObject {
    Q_OBJECT
public:
    explicit SupporterPdfController(QObject* parent = nullptr);
    ~SupporterPdfController() override;

    [[nodiscard]] bool isPreparing() const { return m_request.isPending(); }

    // Nothing while one runs.
    QCoro::Task<void> generate();

Q_SIGNALS:
    void changed();
    void ready(const QUrl& url);
    void failed();

private:
    PendingRequest m_request;
};
