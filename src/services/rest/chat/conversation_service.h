#pragma once

#include "models/conversation.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "services/rest/chat/truncate_result.h"

#include <QString>
#include <QtGlobal>

#include <qcorotask.h>

#include <optional>

// What ConversationService::getConversationById asks for besides the id. (At namespace scope:
// GCC refuses a nested struct with member initialisers as a default argument of its class.)
struct ConversationByIdOptions {
    std::optional<qint64> page = {};
    std::optional<qint64> limit = {};
    // Sends "includeArtifacts" = "1".
    bool includeArtifacts = false;
    // The client's error hook shows no toast for this request.
    bool suppressErrorToast = false;
};

// The REST side of conversations on the API host: the paged list, one conversation with a page
// of its messages, cutting the history before an edited message, and deletion. Keeps no state.
class ConversationService final {
public:
    ConversationService() = delete;

    // GET "/conversations" with "page", "limit", then "source" as given and "search" trimmed
    // (left out when blank). Reads a {"data": page} body, the older bare-list body, and gives an
    // empty page for anything else. Every failure (request or reading) reaches the caller.
    [[nodiscard]] static QCoro::Task<PaginatedResponse<Conversation>>
    getConversations(PaginationParams params, std::optional<QString> search = std::nullopt,
                     std::optional<QString> source = std::nullopt);

    using ByIdOptions = ConversationByIdOptions;
    // GET "/conversations/" + id. Throws ConversationNotFoundException for a 404; every other
    // failure, and a body that holds no readable conversation, gives nothing.
    [[nodiscard]] static QCoro::Task<std::optional<Conversation>>
    getConversationById(QString id, ByIdOptions options = {});

    // POST ".../messages/<messageId>/truncate" without a body. Fails only with
    // TruncateFailedException, whose message is fit for the user.
    [[nodiscard]] static QCoro::Task<TruncateResult> truncateMessages(QString conversationId,
                                                                      QString messageId);

    // DELETE "/conversations/" + id: true exactly for a 200 reply; never throws.
    [[nodiscard]] static QCoro::Task<bool> deleteConversation(QString id);
};
