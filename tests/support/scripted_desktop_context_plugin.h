#pragma once

#include "services/platform/desktop_context_channel_names.h"
#include "services/platform/native_channel.h"
#include "utils/shared_result.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A desktop-context plug-in that answers from a script. install() puts a new one under the
// channel names; uninstall() leaves the channels without a plug-in. Calls are recorded in order;
// a held capture waits until release() answers it.
class ScriptedDesktopContextPlugin final : public NativeEventSource, public NativeMethodHandler {
public:
    struct Call {
        QString method;
        QVariantMap arguments;
    };

    // The answer to a call; the default answers startObserving true, getForegroundWindow with
    // `foreground`, and captureNow with `capture`.
    std::function<NativeCallResult(const QString& method, const QVariantMap& arguments)> answer;
    QVariant foreground;
    QVariantMap capture{{QStringLiteral("text"), QStringLiteral("Visible text")},
                        {QStringLiteral("captureMethod"), QStringLiteral("scripted")},
                        {QStringLiteral("durationMs"), 5}};
    // When set, every captureNow waits for release().
    bool holdCaptures = false;

    // The window in front and its text, once bringToFront() set them: captureNow then reads it
    // as a real plug-in does, and answers "foreground_changed" with its description when the call
    // names another window (by "windowId" or "pid").
    std::optional<QVariantMap> front;
    QString frontText;

    // Makes `window` the one in front; with `announce`, the change reaches the event stream as
    // the plug-in sends it, else it has not arrived yet.
    void bringToFront(const QVariantMap& window, const QString& text, bool announce = true)
    {
        front = window;
        frontText = text;
        if (announce) {
            sendForeground(window);
        }
    }

    [[nodiscard]] static std::shared_ptr<ScriptedDesktopContextPlugin> install()
    {
        auto plugin = std::make_shared<ScriptedDesktopContextPlugin>();
        NativeChannels::instance().setMethodHandler(kDesktopContextMethodChannel, plugin);
        NativeChannels::instance().setEventSource(kDesktopContextEventChannel, plugin);
        return plugin;
    }
    static void uninstall()
    {
        NativeChannels::instance().setMethodHandler(kDesktopContextMethodChannel, nullptr);
        NativeChannels::instance().setEventSource(kDesktopContextEventChannel, nullptr);
    }

    QCoro::Task<NativeCallResult> call(QString method, QVariantMap arguments) override
    {
        m_calls.append({method, arguments});
        NativeCallResult result =
            answer ? answer(method, arguments) : defaultAnswer(method, arguments);
        if (method == u"captureNow" && holdCaptures) {
            SharedResult<void> gate;
            m_held.append(gate);
            auto waiting = gate.wait();
            co_await std::move(waiting);
        }
        co_return result;
    }

    void listen() override { m_listening = true; }
    void cancel() override { m_listening = false; }

    // Sends one message of the event stream, when someone listens.
    void send(const QVariant& message)
    {
        if (m_listening) {
            Q_EMIT NativeEventSource::message(message);
        }
    }
    void sendForeground(const QVariantMap& foreground)
    {
        send(QVariantMap{{QStringLiteral("type"), QStringLiteral("foregroundChanged")},
                         {QStringLiteral("foreground"), foreground}});
    }
    void sendType(const QString& type) { send(QVariantMap{{QStringLiteral("type"), type}}); }

    // Answers every held capture.
    void release()
    {
        const auto held = std::exchange(m_held, {});
        for (auto gate : held) {
            gate.complete();
        }
    }

    [[nodiscard]] const QList<Call>& calls() const { return m_calls; }
    [[nodiscard]] qsizetype count(const QString& method) const
    {
        qsizetype n = 0;
        for (const Call& call : m_calls) {
            n += call.method == method ? 1 : 0;
        }
        return n;
    }
    void clearCalls() { m_calls.clear(); }
    [[nodiscard]] bool isListening() const { return m_listening; }

private:
    [[nodiscard]] QVariantMap readFront(const QVariantMap& arguments) const
    {
        const auto names = [&](const char* key) {
            const QString name = QString::fromLatin1(key);
            return !arguments.contains(name) ||
                   arguments.value(name).toLongLong() == front->value(name).toLongLong();
        };
        QVariantMap reply{{QStringLiteral("captureMethod"), QStringLiteral("scripted")},
                          {QStringLiteral("foreground"), *front}};
        if (!names("windowId") || !names("pid")) {
            reply.insert(QStringLiteral("error"), QStringLiteral("foreground_changed"));
        } else {
            reply.insert(QStringLiteral("text"), frontText);
        }
        return reply;
    }

    [[nodiscard]] NativeCallResult defaultAnswer(const QString& method,
                                                 const QVariantMap& arguments) const
    {
        if (method == u"startObserving") {
            return NativeCallResult::ok(true);
        }
        if (method == u"stopObserving") {
            return NativeCallResult::ok();
        }
        if (method == u"getForegroundWindow") {
            return NativeCallResult::ok(foreground);
        }
        if (method == u"captureNow" && front) {
            return NativeCallResult::ok(readFront(arguments));
        }
        if (method == u"captureNow") {
            return NativeCallResult::ok(capture);
        }
        return NativeCallResult::missing();
    }

    QList<Call> m_calls;
    QList<SharedResult<void>> m_held;
    bool m_listening = false;
};
