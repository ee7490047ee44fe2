#pragma once

// The reading helpers that the chat controller's parts share (its own sources and its helpers').

#include "models/message.h"
#include "services/rest/chat/conversation_not_found_exception.h"
#include "services/rest/chat/truncate_failed_exception.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <optional>

namespace ChatControllerJson {

using Json = nlohmann::ordered_json;

inline std::optional<QString> chatTextAt(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (value && value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    return std::nullopt;
}

// A non-empty text, else nothing.
inline std::optional<QString> chatFilledText(const Json& object, const char* key)
{
    auto text = chatTextAt(object, key);
    if (text && text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

inline const Json& chatEmptyObject()
{
    static const Json value = Json::object();
    return value;
}

inline const Json& chatObjectAt(const Json& object, const char* key)
{
    const Json* value = JsonRead::lenientObject(object, key);
    return value ? *value : chatEmptyObject();
}

inline std::optional<qint64> chatRoundedAt(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    return static_cast<qint64>(std::llround(value->get<double>()));
}

inline Json chatMetadataJson(const Message& message)
{
    return message.metadata() ? message.metadata()->json() : Json::object();
}

inline std::optional<QString> chatMetadataText(const Message& message, const char* key)
{
    return message.metadata() ? chatTextAt(message.metadata()->json(), key) : std::nullopt;
}

// A progress message of a broadcast: flagged "broadcastProgress", or from the broadcast service.
inline bool chatIsBroadcastProgress(const Message& message)
{
    if (!message.metadata()) {
        return false;
    }
    const Json& metadata = message.metadata()->json();
    const Json* flag = JsonRead::find(metadata, "broadcastProgress");
    if (flag && flag->is_boolean() && flag->get<bool>()) {
        return true;
    }
    return chatTextAt(metadata, "source") == QStringLiteral("broadcast_service");
}

inline QString chatDescribeError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ConversationNotFoundException& e) {
        return e.text();
    } catch (const TruncateFailedException& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return AsyncErrors::describe(error);
    }
}

inline QString chatBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace ChatControllerJson
