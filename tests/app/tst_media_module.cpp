#include "support/test_registry.h"

#include "support/mapped_libraries.h"
#include "widgets/media_module.h"
#include "widgets/voice_recorder_button.h"

#include <QTest>

#include <memory>

class TestMediaModule final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsOnTheFirstRecordingOnly()
    {
#if defined(Q_OS_LINUX)
        if (!MediaModule::isLoaded()) {
            QVERIFY2(!isMappedInThisProcess("libQt6Multimedia"),
                     "Qt Multimedia is mapped before any use");
            // A voice-note button on screen is not a recording yet.
            auto button = std::make_unique<VoiceRecorderButton>(nullptr, nullptr);
            button->show();
            QVERIFY(!MediaModule::isLoaded());
            QVERIFY(!isMappedInThisProcess("libQt6Multimedia"));
        }
#endif
        std::unique_ptr<VoiceNoteRecorder> recorder = MediaModule::createVoiceNoteRecorder();
        QVERIFY2(recorder, qPrintable(MediaModule::errorText()));
        QVERIFY(MediaModule::isLoaded());
        QCOMPARE(MediaModule::errorText(), QString());
#if defined(Q_OS_LINUX)
        QVERIFY(isMappedInThisProcess("libQt6Multimedia"));
#endif
        QCOMPARE(MediaModule::factory(), MediaModule::factory());
        recorder->release();
    }
};

KELD_TEST(TestMediaModule);
#include "tst_media_module.moc"
