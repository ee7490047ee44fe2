#include "state/voice/speech_page_controller.h"

#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QPointer>
#include <QTimer>

#include <qcorosignal.h>

#include <memory>

SpeechPageController::SpeechPageController(SpeechService& service, QString appName, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_appName(std::move(appName))
{
    connect(&m_service, &SpeechService::changed, this, &SpeechPageController::onServiceChanged);
}

SpeechPageController::~SpeechPageController() = default;

SpeechPageController::View SpeechPageController::viewOf(SpeechState state, const QString& appName)
{
    View v;
    v.state = state;
    v.phase = Phase::active;
    const QString invitation = QStringLiteral("Tap anywhere to start speaking with ") + appName;
    switch (state) {
    case SpeechState::idle:
    case SpeechState::error:
        v.status = QStringLiteral("Ready");
        v.tone = Tone::secondary;
        v.instruction = invitation;
        v.intensity = 0.4;
        break;
    case SpeechState::connecting:
        v.status = QStringLiteral("Connecting...");
        v.tone = Tone::blue;
        v.instruction = QStringLiteral("Establishing connection...");
        v.intensity = 0.6;
        break;
    case SpeechState::listening:
        v.status = QStringLiteral("Listening...");
        v.tone = Tone::purple;
        v.instruction = QStringLiteral("Ask me anything");
        v.intensity = 1.0;
        break;
    case SpeechState::processing:
        v.status = QStringLiteral("Thinking...");
        v.tone = Tone::orange;
        v.instruction = QStringLiteral("Processing your request");
        v.intensity = 0.7;
        break;
    case SpeechState::speaking:
        v.status = QStringLiteral("Speaking...");
        v.tone = Tone::green;
        v.instruction = QStringLiteral("I'm responding");
        v.intensity = 0.9;
        break;
    }
    v.waveformActive = state == SpeechState::connecting || state == SpeechState::listening ||
                       state == SpeechState::processing || state == SpeechState::speaking;
    v.showMute = state != SpeechState::idle;
    v.busy = state == SpeechState::processing;
    return v;
}

SpeechPageController::View SpeechPageController::view() const
{
    View v = viewOf(m_service.state(), m_appName);
    v.phase = m_initialized ? Phase::active : Phase::starting;
    v.muted = m_service.isMuted();
    return v;
}

QCoro::Task<void> SpeechPageController::open()
{
    QPointer<SpeechPageController> self(this);
    try {
        auto initializing = m_service.initialize();
        co_await std::move(initializing);
    } catch (const VoiceInputUnavailable& e) {
        if (self) {
            raise(QStringLiteral("Unable to start voice service"), QString::fromUtf8(e.what()));
        }
        co_return;
    } catch (const std::exception&) {
        if (self) {
            raise(QStringLiteral("Unable to start voice service"));
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_initialized = true;
    Q_EMIT changed();
    onServiceChanged();
}

void SpeechPageController::onServiceChanged()
{
    Q_EMIT changed();
    if (m_initialized && m_starts == 0 && m_service.state() == SpeechState::error) {
        raise(QStringLiteral("Voice service encountered an error"));
    }
}

void SpeechPageController::raise(const QString& message, const QString& detail)
{
    if (m_errorRaised || m_closing) {
        return;
    }
    m_errorRaised = true;
    Q_EMIT errorRaised(message, detail);
    close();
}

QCoro::Task<bool> SpeechPageController::startConversation()
{
    if (!m_initialized) {
        co_return false;
    }
    QPointer<SpeechPageController> self(this);
    // A failed start is told as such, not as the error state it leaves.
    ++m_starts;
    auto starting = m_service.startConversation();
    const bool started = co_await std::move(starting);
    if (!self) {
        co_return started;
    }
    --m_starts;
    if (started) {
        if (m_service.isMuted()) {
            m_service.toggleMute();
        }
    } else {
        raise(QStringLiteral("Connection failed"));
    }
    co_return started;
}

void SpeechPageController::tapScreen()
{
    const SpeechState state = m_service.state();
    if (state == SpeechState::idle) {
        AsyncErrors::detach([](QPointer<SpeechPageController> self) -> QCoro::Task<void> {
            if (self) {
                auto starting = self->startConversation();
                (void)co_await std::move(starting);
            }
        }(this));
    } else if ((state == SpeechState::processing || state == SpeechState::speaking) &&
               m_service.isConnected()) {
        m_service.sendInterrupt();
    }
}

void SpeechPageController::toggleMute()
{
    m_service.toggleMute();
}

void SpeechPageController::microphone()
{
    // A running conversation is stopped first by the start.
    AsyncErrors::detach([](QPointer<SpeechPageController> self) -> QCoro::Task<void> {
        if (self) {
            auto starting = self->startConversation();
            (void)co_await std::move(starting);
        }
    }(this));
}

void SpeechPageController::sendText(const QString& text)
{
    AsyncErrors::detach(sendTextAsync(text));
}

QCoro::Task<void> SpeechPageController::sendTextAsync(QString text)
{
    QPointer<SpeechPageController> self(this);
    if (m_service.isConnected()) {
        m_service.sendTextInput(text);
        co_return;
    }
    auto starting = startConversation();
    (void)co_await std::move(starting);
    if (self && m_service.isConnected()) {
        m_service.sendTextInput(text);
    }
}

void SpeechPageController::close()
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    AsyncErrors::detach(closeAsync());
}

QCoro::Task<void> SpeechPageController::closeAsync()
{
    QPointer<SpeechPageController> self(this);
    debugPrint(lcChat(), QStringLiteral("SpeechPage: Starting conversation cancellation..."));
    // The stop runs on its own; the page waits for it at most the limit.
    auto done = std::make_shared<QTimer>();
    done->setSingleShot(true);
    QPointer<QTimer> waker(done.get());
    bool stopped = false;
    AsyncErrors::detach([](SpeechService* service, QPointer<QTimer> waker) -> QCoro::Task<void> {
        auto stopping = service->stopConversation();
        (void)co_await std::move(stopping);
        if (waker) {
            waker->setProperty("stopped", true);
            waker->start(0);
        }
    }(&m_service, waker));
    if (!done->property("stopped").toBool()) {
        done->start(kStopLimitMs);
        auto woken = qCoro(done.get(), &QTimer::timeout);
        co_await std::move(woken);
    }
    stopped = done->property("stopped").toBool();
    if (!stopped) {
        debugPrint(lcChat(),
                   QStringLiteral("SpeechPage: stopConversation timed out, forcing close"));
    }
    if (self) {
        debugPrint(lcChat(), QStringLiteral("SpeechPage: Navigating back..."));
        Q_EMIT closeRequested();
    }
}
