#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/voice_test_host.h"

#include "pages/voice/speech_page.h"
#include "state/voice/speech_page_controller.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/toast_log.h"
#include "widgets/composer/composer.h"
#include "widgets/elegant_waveform.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

SpeechService::Timings speechGalleryWaits()
{
    return {.connectMs = 10000, .greetingMs = 100, .endOfSpeechMs = 100, .monitorMs = 20};
}

std::unique_ptr<SpeechPageController> speechGalleryController()
{
    return std::make_unique<SpeechPageController>(SpeechService::instance(),
                                                  QStringLiteral("Quobel"));
}

// Brings the run's conversation to `state` through its socket.
bool speechPageReach(VoiceTestHost& host, SpeechPage& page, SpeechState state)
{
    if (state == SpeechState::idle) {
        return true;
    }
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(page.width() / 2, 200));
    FakeWebSocketPeer* peer = host.waitPeer(QStringLiteral("/morvesta/ws/"));
    if (!peer || !QTest::qWaitFor([] {
            return SpeechService::instance().state() == SpeechState::connecting &&
                   SpeechService::instance().isConnected();
        })) {
        return false;
    }
    if (state != SpeechState::connecting) {
        peer->sendJson({{"type", "session_started"}});
    }
    if (state == SpeechState::processing) {
        peer->sendJson({{"type", "processing_started"}});
    } else if (state == SpeechState::speaking) {
        peer->sendBinary(QByteArray("RIFF\x24\x00\x00\x00WAVE", 12));
    }
    return QTest::qWaitFor([state] { return SpeechService::instance().state() == state; });
}

} // namespace

class TestSpeechPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each state of the conversation as the page draws it, light and dark.
    void states_data()
    {
        QTest::addColumn<SpeechState>("state");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("status");
        const QList<std::tuple<const char*, SpeechState, bool, const char*>> rows{
            {"idle", SpeechState::idle, false, "Ready"},
            {"connecting", SpeechState::connecting, false, "Connecting..."},
            {"listening", SpeechState::listening, false, "Listening..."},
            {"muted", SpeechState::listening, true, "Listening..."},
            {"thinking", SpeechState::processing, false, "Thinking..."},
            {"speaking", SpeechState::speaking, false, "Speaking..."},
        };
        for (const auto& [name, state, muted, status] : rows) {
            for (bool dark : {false, true}) {
                QTest::newRow(qPrintable(QString::fromLatin1(name) +
                                         (dark ? QStringLiteral("_dark") : QString())))
                    << state << muted << dark << QString::fromLatin1(status);
            }
        }
    }
    void states()
    {
        QFETCH(SpeechState, state);
        QFETCH(bool, muted);
        QFETCH(bool, dark);
        QFETCH(QString, status);
        VoiceTestHost host(VoiceTestHost::quickDictation(), speechGalleryWaits());
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, 1.0);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new SpeechPage({speechGalleryController()});
        layout->addWidget(page);
        const QSize size(900, 720);
        root.resize(size);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTRY_COMPARE(page->statusText(), QStringLiteral("Ready"));
        QVERIFY(speechPageReach(host, *page, state));
        if (muted) {
            QTest::mouseClick(page->muteButton(), Qt::LeftButton);
            QVERIFY(SpeechService::instance().isMuted());
        }
        QTRY_COMPARE(page->statusText(), status);
        QCOMPARE(page->muteButton()->isVisible(), state != SpeechState::idle);
        QCOMPARE(page->waveform()->isActive(), state != SpeechState::idle);
        QCOMPARE(page->waveform()->intensity(),
                 SpeechPageController::viewOf(state, QStringLiteral("Quobel")).intensity);
        QCOMPARE(page->composer()->inputs().loading, state == SpeechState::processing);
        // The waveform fills the active screen; the close button, the lines and the mute button
        // lie over it, the close button at the top right.
        QWidget* screen = page->waveform()->parentWidget();
        QCOMPARE(page->waveform()->geometry(), screen->rect());
        for (QWidget* layer : {static_cast<QWidget*>(page->closeButton()),
                               static_cast<QWidget*>(page->muteButton())}) {
            const QRect at(layer->mapTo(screen, QPoint()), layer->size());
            QVERIFY(screen->rect().contains(at));
        }
        const QRect close(page->closeButton()->mapTo(screen, QPoint()),
                          page->closeButton()->size());
        QCOMPARE(close.top(), 16);
        QCOMPARE(screen->width() - close.right() - 1, 20);
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (button->isVisible()) {
                QVERIFY2(!button->accessibleName().isEmpty(),
                         qPrintable(button->metaObject()->className()));
            }
        }
        finishAnimations(&root);
        const QString name =
            QStringLiteral("speech_page_") + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!Gallery::save(&root, name, size).isEmpty());
    }

    // The close button stops the conversation and the page leaves; nothing stays held.
    void closeStopsTheConversation()
    {
        VoiceTestHost host(VoiceTestHost::quickDictation(), speechGalleryWaits());
        Gallery::Backdrop root;
        auto* layout = new QVBoxLayout(&root);
        auto* page = new SpeechPage({speechGalleryController()});
        layout->addWidget(page);
        root.resize(600, 700);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QSignalSpy closed(page, &SpeechPage::closed);
        QVERIFY(speechPageReach(host, *page, SpeechState::listening));
        QTRY_VERIFY(host.speechMic && host.speechMic->capturing);
        // A tap while listening changes nothing.
        QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(page->width() / 2, 200));
        QCOMPARE(host.service.webSocketPeers().size(), 1);
        QTest::mouseClick(page->closeButton(), Qt::LeftButton);
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(SpeechService::instance().state(), SpeechState::idle);
        FakeWebSocketPeer* peer = host.service.webSocketPeers().first();
        QTRY_VERIFY(!peer->isOpen());
        QCOMPARE(peer->textTypes().last(), QStringLiteral("end_session"));
        QVERIFY(!host.speechMic->capturing);
    }

    // A microphone that cannot start shows why and leaves the page, opened as the calendar
    // opens it; a machine without one is told so, not that permission was refused.
    void microphoneFailureShowsAndLeaves_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<QString>("detail");
        QTest::newRow("no microphone on this machine")
            << false << QStringLiteral("No microphone found. Connect one and try again.");
        QTest::newRow("microphone refused")
            << true << QStringLiteral("Microphone permission required");
    }
    void microphoneFailureShowsAndLeaves()
    {
        QFETCH(bool, device);
        QFETCH(QString, detail);
        VoiceTestHost host(VoiceTestHost::quickDictation(), speechGalleryWaits());
        SpeechService::instance().setAudioFactory({[device] {
                                                       auto mic =
                                                           std::make_unique<ScriptedPcmRecorder>();
                                                       mic->device = device;
                                                       mic->permission = false;
                                                       return mic;
                                                   },
                                                   {}});
        ToastLog::clear();
        auto* below = new QWidget;
        std::unique_ptr<OverlayHost> window(openOverlayWindow(below, QSize(900, 700)));
        QVERIFY(window);
        SpeechPage::open(below, speechGalleryController());
        QPointer<SpeechPage> page = window->findChild<SpeechPage*>();
        QVERIFY(page);
        QTRY_VERIFY(!page || !page->isVisible());
        QTRY_VERIFY(!page);
        const QList<ToastRecord> toasts = ToastLog::entries();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().title, QStringLiteral("Unable to start voice service"));
        QCOMPARE(toasts.first().message, detail);
        QVERIFY(toasts.first().variant == ToastVariant::error);
    }
};

KELD_TEST(TestSpeechPage);
#include "tst_speech_page.moc"
