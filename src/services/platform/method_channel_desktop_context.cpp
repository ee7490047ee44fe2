#include "services/platform/method_channel_desktop_context.h"

#include "services/platform/desktop_context_channel_names.h"
#include "services/platform/native_channel.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QVariantList>
#include <QVariantMap>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

void channelDiagnostic(const QString& text)
{
    debugPrint(lcDesktopContext(), QStringLiteral("[DesktopContextChannel] ") + text);
}

QString channelErrorText(const NativeCallResult& result)
{
    return result.message.isEmpty() ? result.code
                                    : result.code + QStringLiteral(": ") + result.message;
}

// The text under `key`, `fallback` when it is missing; another type throws.
QString channelText(const Json& message, const char* key, const QString& fallback)
{
    const auto found = message.find(key);
    if (found == message.end()) {
        return fallback;
    }
    if (!found->is_string()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromLatin1(key),
                            QStringLiteral("expected a text"));
    }
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

Json nativeValueToJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return nullptr;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString().toStdString();
    case QMetaType::QVariantMap: {
        Json object = Json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            object[it.key().toStdString()] = nativeValueToJson(it.value());
        }
        return object;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Json array = Json::array();
        for (const QVariant& element : value.toList()) {
            array.push_back(nativeValueToJson(element));
        }
        return array;
    }
    default:
        // Not a plain value; its text form, when it has one, keeps the message readable.
        return value.canConvert<QString>() ? Json(value.toString().toStdString()) : Json(nullptr);
    }
}

DesktopContextChannelMessage parseDesktopContextChannelMessage(const Json& message)
{
    DesktopContextChannelMessage parsed;
    if (!message.is_object()) {
        return parsed;
    }
    try {
        const auto typeValue = message.find("type");
        if (typeValue == message.end()) {
            return parsed;
        }
        const QString type = channelText(message, "type", {});
        if (type == u"foregroundChanged") {
            const auto foreground = message.find("foreground");
            if (foreground == message.end() || !foreground->is_object()) {
                return parsed;
            }
            parsed.event =
                ForegroundChangedEvent{DesktopContextForegroundInfo::fromJson(*foreground)};
        } else if (type == u"sessionLocked") {
            parsed.event = SessionLockedEvent{};
        } else if (type == u"sessionUnlocked") {
            parsed.event = SessionUnlockedEvent{};
        } else if (type == u"permissionChanged") {
            const auto granted = message.find("granted");
            if (granted != message.end() && !granted->is_boolean()) {
                throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("granted"),
                                    QStringLiteral("expected a boolean"));
            }
            parsed.event = PermissionChangedEvent{granted != message.end() && granted->get<bool>()};
        } else if (type == u"observerError") {
            parsed.event =
                ObserverErrorEvent{channelText(message, "code", QStringLiteral("unknown")),
                                   channelText(message, "message", {})};
        }
    } catch (const JsonReadError& error) {
        parsed.event.reset();
        parsed.error = error.message();
    } catch (const nlohmann::json::exception& error) {
        parsed.event.reset();
        parsed.error = QString::fromUtf8(error.what());
    }
    return parsed;
}

MethodChannelDesktopContext::MethodChannelDesktopContext(QObject* parent)
    : QObject(parent)
{
}

MethodChannelDesktopContext::~MethodChannelDesktopContext()
{
    if (m_source) {
        m_source->cancel();
    }
}

QCoro::Task<bool> MethodChannelDesktopContext::startObserving()
{
    auto calling = NativeChannels::instance().invoke(kDesktopContextMethodChannel,
                                                     QStringLiteral("startObserving"));
    const NativeCallResult result = co_await std::move(calling);
    switch (result.kind) {
    case NativeCallResult::Kind::missingHandler:
        co_return false;
    case NativeCallResult::Kind::error:
        channelDiagnostic(QStringLiteral("startObserving failed: ") + channelErrorText(result));
        co_return false;
    case NativeCallResult::Kind::value:
        break;
    }
    if (result.value.isNull() || result.value.typeId() != QMetaType::Bool) {
        if (!result.value.isNull()) {
            channelDiagnostic(QStringLiteral("startObserving failed: expected a boolean reply"));
        }
        co_return false;
    }
    co_return result.value.toBool();
}

QCoro::Task<void> MethodChannelDesktopContext::stopObserving()
{
    auto calling = NativeChannels::instance().invoke(kDesktopContextMethodChannel,
                                                     QStringLiteral("stopObserving"));
    const NativeCallResult result = co_await std::move(calling);
    if (result.kind == NativeCallResult::Kind::error) {
        channelDiagnostic(QStringLiteral("stopObserving failed: ") + channelErrorText(result));
    }
}

QCoro::Task<std::optional<DesktopContextForegroundInfo>>
MethodChannelDesktopContext::getForegroundWindow()
{
    auto calling = NativeChannels::instance().invoke(kDesktopContextMethodChannel,
                                                     QStringLiteral("getForegroundWindow"));
    const NativeCallResult result = co_await std::move(calling);
    if (result.kind == NativeCallResult::Kind::missingHandler) {
        co_return std::nullopt;
    }
    if (result.kind == NativeCallResult::Kind::error) {
        channelDiagnostic(QStringLiteral("getForegroundWindow failed: ") +
                          channelErrorText(result));
        co_return std::nullopt;
    }
    if (result.value.isNull()) {
        co_return std::nullopt;
    }
    try {
        const Json reply = nativeValueToJson(result.value);
        if (!reply.is_object()) {
            throw JsonReadError(JsonReadError::Kind::Type, {},
                                QStringLiteral("expected a window description"));
        }
        co_return DesktopContextForegroundInfo::fromJson(reply);
    } catch (const JsonReadError& error) {
        channelDiagnostic(QStringLiteral("getForegroundWindow failed: ") + error.message());
    }
    co_return std::nullopt;
}

QCoro::Task<CaptureResult>
MethodChannelDesktopContext::captureNow(bool includeBrowser, bool includeText,
                                        std::optional<DesktopContextForegroundInfo> window)
{
    QVariantMap arguments{{QStringLiteral("maxChars"), kMaxChars},
                          {QStringLiteral("includeText"), includeText},
                          {QStringLiteral("includeBrowser"), includeBrowser},
                          {QStringLiteral("timeoutMs"), kTimeoutMs}};
    if (window) {
        if (window->windowId()) {
            arguments.insert(QStringLiteral("windowId"), *window->windowId());
        }
        arguments.insert(QStringLiteral("pid"), window->pid());
    }
    auto calling = NativeChannels::instance().invoke(kDesktopContextMethodChannel,
                                                     QStringLiteral("captureNow"), arguments);
    const NativeCallResult result = co_await std::move(calling);
    if (result.kind == NativeCallResult::Kind::missingHandler) {
        co_return CaptureResult::failure(QStringLiteral("missing_plugin"));
    }
    QString failure;
    if (result.kind == NativeCallResult::Kind::error) {
        failure = channelErrorText(result);
    } else if (result.value.isNull()) {
        co_return CaptureResult::failure(QStringLiteral("empty_response"));
    } else {
        try {
            const Json reply = nativeValueToJson(result.value);
            if (!reply.is_object()) {
                throw JsonReadError(JsonReadError::Kind::Type, {},
                                    QStringLiteral("expected a capture reply"));
            }
            co_return CaptureResult::fromJson(reply);
        } catch (const JsonReadError& error) {
            failure = error.message();
        }
    }
    channelDiagnostic(QStringLiteral("captureNow failed: ") + failure);
    co_return CaptureResult::failure(QStringLiteral("exception: ") + failure);
}

MethodChannelDesktopContext& MethodChannelDesktopContext::events()
{
    if (!m_streamBuilt) {
        m_streamBuilt = true;
        m_source = NativeChannels::instance().eventSource(kDesktopContextEventChannel);
        if (m_source) {
            connect(m_source.get(), &NativeEventSource::message, this,
                    &MethodChannelDesktopContext::onMessage);
            connect(m_source.get(), &NativeEventSource::failed, this,
                    [](const QString& code, const QString& message) {
                        channelDiagnostic(
                            QStringLiteral("events stream error: ") + code +
                            (message.isEmpty() ? QString() : QStringLiteral(": ") + message));
                    });
            m_source->listen();
        }
    }
    return *this;
}

void MethodChannelDesktopContext::onMessage(const QVariant& message)
{
    const DesktopContextChannelMessage parsed =
        parseDesktopContextChannelMessage(nativeValueToJson(message));
    if (parsed.error) {
        channelDiagnostic(QStringLiteral("events stream error: ") + *parsed.error);
        return;
    }
    if (parsed.event) {
        Q_EMIT event(*parsed.event);
    }
}
