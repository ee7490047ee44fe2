#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

// What saving a pasted key answered.
struct UserConnectionReply {
    // The reply was an object whose "status" is "success".
    bool accepted = false;
    // A refusal's "message", else the fallback code; for an HTTP or transport failure the
    // client's description of it. Never holds the pasted key. Empty when accepted.
    QString failure;
};

// The keys the user pastes for services that the assistant uses with the user's own account
// (media generation, voice): one POST "/user-connections" on the API host. The request log
// masks the credentials (the shared redactor); nothing here logs or keeps them.
class UserConnectionService final {
public:
    UserConnectionService() = delete;

    // Never throws: every failure comes back as a reply that is not accepted.
    [[nodiscard]] static QCoro::Task<UserConnectionReply> save(nlohmann::ordered_json body,
                                                               QString fallbackCode);
};
