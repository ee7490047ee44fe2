#pragma once

#include <QString>

// An opened setup session: the conversation the service created for it (empty when the reply
// named none).
struct SetupSessionHandle final {
    QString conversationId;
};
