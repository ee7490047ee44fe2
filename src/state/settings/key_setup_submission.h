#pragma once

#include "services/net/request_scope.h"
#include "services/rest/connections/key_setup_service.h"
#include "services/rest/connections/user_connection_service.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

// The requests of a set-up wizard's steps, one at a time: the credential checks under "/oauth/"
// and the pasted keys saved with "/user-connections". The pending request is the wizard's busy
// flag. Each call gives the reply, or nothing when it was dropped; a second call while one runs
// is dropped at once, so that a double press sends nothing twice.
//
// Lifetime: owned by its wizard. Destroying it aborts the request still running (its connection
// closes) and its caller is handed nothing, so the caller must return without touching its page.
// UI thread only.
class KeySetupSubmission final : public QObject {
    Q_OBJECT
public:
    explicit KeySetupSubmission(QObject* parent = nullptr);
    ~KeySetupSubmission() override;

    [[nodiscard]] bool isSubmitting() const { return m_request.isPending(); }

    [[nodiscard]] QCoro::Task<std::optional<KeySetupReply>> submit(QString path,
                                                                   nlohmann::ordered_json body);
    [[nodiscard]] QCoro::Task<std::optional<KeySetupCall>> call(QString path,
                                                                nlohmann::ordered_json body);
    [[nodiscard]] QCoro::Task<std::optional<UserConnectionReply>>
    saveUserConnection(nlohmann::ordered_json body, QString fallbackCode);

private:
    PendingRequest m_request;
};
