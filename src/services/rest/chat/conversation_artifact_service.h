#pragma once

#include "models/bound_artifact.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

// The artifacts bound to a conversation, from the API host. Keeps no state.
class ConversationArtifactService final {
public:
    ConversationArtifactService() = delete;

    // GET "/conversations/" + id + "/artifacts": the objects of "artifacts" (or of
    // "data"."artifacts") in reply order, other elements skipped. Never fails: any failure gives
    // the empty list and one diagnostic line.
    [[nodiscard]] static QCoro::Task<QList<BoundArtifact>> list(QString conversationId);
};
