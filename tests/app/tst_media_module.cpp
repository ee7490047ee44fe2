#include "support/test_registry.h"

#include "widgets/media_module.h"
#include "widgets/voice_recorder_button.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

// Whether Qt Multimedia is mapped into this process.
bool mediaModuleTestMultimediaMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return false;
    }
    return maps.readAll().contains("libQt6Multimedia");
}

} // namespace

class TestMediaModule final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsOnTheFirstRecordingOnly()
    {
#if defined(Q_OS_LINUX)
        if (!MediaModule::isLoaded()) {
            QVERIFY2(!mediaModuleTestMultimediaMapped(), "Qt Multimedia is mapped before any use");
            // A voice-note button on screen is not a recording yet.
            auto button = std::make_unique<VoiceRecorderButton>(nullptr, nullptr);
            button->show();
            QVERIFY(!MediaModule::isLoaded());
            QVERIFY(!mediaModuleTestMultimediaMapped());
        }
#endif
        std::unique_ptr<VoiceNoteRecorder> recorder = MediaModule::createVoiceNoteRecorder();
        QVERIFY2(recorder, qPrintable(MediaModule::errorText()));
        QVERIFY(MediaModule::isLoaded());
        QCOMPARE(MediaModule::errorText(), QString());
#if defined(Q_OS_LINUX)
        QVERIFY(mediaModuleTestMultimediaMapped());
#endif
        QCOMPARE(MediaModule::factory(), MediaModule::factory());
        recorder->release();
    }
};

KELD_TEST(TestMediaModule);
#include "tst_media_module.moc"
