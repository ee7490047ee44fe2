#include "services/rest/chat/conversation_service.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_conventions.h"
#include "services/rest/chat/conversation_not_found_exception.h"
#include "services/rest/chat/truncate_failed_exception.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kDefaultTruncateFailure =
    QStringLiteral("Failed to edit this message. Please try again.");
const QString kUnexpectedTruncateShape =
    QStringLiteral("Unexpected response shape from truncate endpoint");
const QString kConversationTag = QStringLiteral("[ConversationService] ");

QString conversationPath(const QString& id)
{
    return QStringLiteral("/conversations/") + Conventions::pathSegment(id);
}

QString orNull(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

// The reading failure and where it happened. There is no stack to print; the path of the value
// that failed is what locates the fault.
void logParseFailure(const QString& what, const std::exception& error)
{
    debugPrint(lcContent(), kConversationTag + QStringLiteral("Error parsing ") + what +
                                QStringLiteral(": ") + Conventions::errorText(error));
    const auto* read = dynamic_cast<const JsonReadError*>(&error);
    debugPrint(lcContent(),
               kConversationTag + QStringLiteral("Stack trace: ") +
                   (read && !read->key().isEmpty() ? read->key() : QStringLiteral("-")));
}

PaginatedResponse<Conversation> readConversationPage(const Json& body,
                                                     const PaginationParams& params)
{
    if (body.is_object() && JsonRead::find(body, "data")) {
        debugPrint(lcContent(), kConversationTag + QStringLiteral("Processing paginated response"));
        return Conventions::directPage<Conversation>(body.at("data"));
    }
    if (body.is_array()) {
        debugPrint(lcContent(),
                   kConversationTag + QStringLiteral("Processing legacy list response"));
        QList<Conversation> conversations;
        for (std::size_t i = 0; i < body.size(); ++i) {
            JsonRead::readNested(QStringLiteral("[%1]").arg(i).toUtf8().constData(),
                                 [&] { conversations.append(Conversation::fromJson(body[i])); });
        }
        const auto count = static_cast<qint64>(conversations.size());
        return PaginatedResponse<Conversation>(std::move(conversations),
                                               PaginationMeta({.page = params.page,
                                                               .limit = params.limit,
                                                               .total = count,
                                                               .totalPages = 1,
                                                               .hasNext = false,
                                                               .hasPrevious = false}));
    }
    debugPrint(lcContent(), kConversationTag + QStringLiteral("No valid conversation data found"));
    return Conventions::emptyPage<Conversation>(params);
}

std::optional<Conversation> readConversation(const Json& body)
{
    try {
        if (body.is_object() && body.contains("id")) {
            debugPrint(lcContent(), kConversationTag +
                                        QStringLiteral("Processing direct conversation response"));
            return Conversation::fromJson(body);
        }
        if (body.is_object() && JsonRead::find(body, "data")) {
            debugPrint(lcContent(), kConversationTag +
                                        QStringLiteral("Processing wrapped conversation response"));
            return Conversation::fromJson(body.at("data"));
        }
    } catch (const std::exception& error) {
        logParseFailure(QStringLiteral("conversation"), error);
        return std::nullopt;
    }
    debugPrint(lcContent(), kConversationTag + QStringLiteral("No valid conversation data found"));
    return std::nullopt;
}

// Throws TruncateFailedException unless the reply holds a numeric count and a readable boundary.
TruncateResult readTruncateResult(const Json& body)
{
    const Json* source = nullptr;
    if (const Json* data = JsonRead::lenientObject(body, "data")) {
        source = data;
    } else if (body.is_object()) {
        source = &body;
    }
    if (!source) {
        throw TruncateFailedException(kUnexpectedTruncateShape);
    }
    const Json* count = JsonRead::find(*source, "truncatedCount");
    const Json* boundary = JsonRead::find(*source, "boundaryCreatedAt");
    if (!count || !count->is_number() || !boundary || !boundary->is_string()) {
        throw TruncateFailedException(kUnexpectedTruncateShape);
    }
    const std::optional<Timestamp> at =
        Timestamp::parseIso8601(QString::fromStdString(boundary->get<std::string>()));
    if (!at) {
        throw TruncateFailedException(kUnexpectedTruncateShape);
    }
    return TruncateResult{*at};
}

// The refusal's own text: "error" when it is text, else "message" when it is text.
QString truncateRefusalText(const DioException& error)
{
    if (error.response()) {
        const Json& body = error.response()->data();
        if (const Json* text = JsonRead::find(body, "error"); text && text->is_string()) {
            return QString::fromStdString(text->get<std::string>());
        }
        if (const Json* text = JsonRead::find(body, "message"); text && text->is_string()) {
            return QString::fromStdString(text->get<std::string>());
        }
    }
    return kDefaultTruncateFailure;
}

} // namespace

QCoro::Task<PaginatedResponse<Conversation>>
ConversationService::getConversations(PaginationParams params, std::optional<QString> search,
                                      std::optional<QString> source)
{
    debugPrint(lcContent(), kConversationTag + QStringLiteral("Getting conversations: page=") +
                                QString::number(params.page) + QStringLiteral(", limit=") +
                                QString::number(params.limit) + QStringLiteral(", search=") +
                                (search ? *search : QStringLiteral("-")));
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/conversations"));
        request.query = RepositoryConventions::pageQuery(params);
        if (source) {
            request.query.append({QStringLiteral("source"), *source});
        }
        if (search && !search->trimmed().isEmpty()) {
            request.query.append({QStringLiteral("search"), search->trimmed()});
        }
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        const Json& body = response.data();
        debugPrint(lcContent(),
                   kConversationTag + QStringLiteral("Response type: ") + JsonRead::typeName(body));
        try {
            PaginatedResponse<Conversation> page = readConversationPage(body, params);
            co_return page;
        } catch (const std::exception& error) {
            logParseFailure(QStringLiteral("conversations"), error);
            throw;
        }
    } catch (const std::exception& error) {
        debugPrint(lcContent(), kConversationTag +
                                    QStringLiteral("Failed to fetch conversations: ") +
                                    Conventions::errorText(error));
        throw;
    }
}

QCoro::Task<std::optional<Conversation>>
ConversationService::getConversationById(QString id, ByIdOptions options)
{
    debugPrint(lcContent(), kConversationTag + QStringLiteral("Getting conversation by ID: ") + id +
                                QStringLiteral(" (page=") + orNull(options.page) +
                                QStringLiteral(", limit=") + orNull(options.limit) + u')');
    try {
        HttpRequest request = HttpRequest::get(conversationPath(id));
        if (options.page) {
            request.query.append({QStringLiteral("page"), QString::number(*options.page)});
        }
        if (options.limit) {
            request.query.append({QStringLiteral("limit"), QString::number(*options.limit)});
        }
        if (options.includeArtifacts) {
            request.query.append({QStringLiteral("includeArtifacts"), QStringLiteral("1")});
        }
        request.suppressErrorToast = options.suppressErrorToast;
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        debugPrint(lcContent(), kConversationTag + QStringLiteral("Response type: ") +
                                    JsonRead::typeName(response.data()));
        std::optional<Conversation> conversation = readConversation(response.data());
        co_return conversation;
    } catch (const DioException& error) {
        if (error.statusCode() == 404) {
            throw ConversationNotFoundException(id);
        }
        debugPrint(lcContent(), kConversationTag +
                                    QStringLiteral("Failed to fetch conversation: ") +
                                    Conventions::errorText(error));
    } catch (const std::exception& error) {
        debugPrint(lcContent(), kConversationTag +
                                    QStringLiteral("Failed to fetch conversation: ") +
                                    Conventions::errorText(error));
    }
    co_return std::nullopt;
}

QCoro::Task<TruncateResult> ConversationService::truncateMessages(QString conversationId,
                                                                  QString messageId)
{
    try {
        const QString path = conversationPath(conversationId) + QStringLiteral("/messages/") +
                             Conventions::pathSegment(messageId) + QStringLiteral("/truncate");
        const HttpResponse response =
            co_await DioClient::instance().request(HttpRequest::post(path));
        TruncateResult result = readTruncateResult(response.data());
        co_return result;
    } catch (const TruncateFailedException&) {
        throw;
    } catch (const DioException& error) {
        debugPrint(lcContent(), kConversationTag + QStringLiteral("Failed to truncate messages: ") +
                                    Conventions::errorText(error));
        throw TruncateFailedException(truncateRefusalText(error));
    } catch (const std::exception& error) {
        debugPrint(lcContent(), kConversationTag + QStringLiteral("Failed to truncate messages: ") +
                                    Conventions::errorText(error));
        throw TruncateFailedException(kDefaultTruncateFailure);
    }
}

QCoro::Task<bool> ConversationService::deleteConversation(QString id)
{
    try {
        const HttpResponse response =
            co_await DioClient::instance().request(HttpRequest::del(conversationPath(id)));
        // 204 is how a delete without a body answers; both are a deletion.
        co_return response.statusCode() == 200 || response.statusCode() == 204;
    } catch (const std::exception& error) {
        debugPrint(lcContent(), kConversationTag +
                                    QStringLiteral("Failed to delete conversation: ") +
                                    Conventions::errorText(error));
    }
    co_return false;
}
