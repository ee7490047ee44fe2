#include "support/test_registry.h"

#include "services/streams/voice_frames.h"

#include <QTest>

using VoiceFrames::Appended;

namespace {

// A "partial" message of exactly `bytes` UTF-8 bytes, its text made of `fill`.
QString partialOfSize(qsizetype bytes, QChar fill)
{
    const QString head = QStringLiteral(R"({"type":"partial","text":")");
    const QString tail = QStringLiteral(R"("})");
    const qsizetype fillBytes = QString(fill).toUtf8().size();
    const qsizetype room = bytes - head.size() - tail.size();
    return head + QString(room / fillBytes, fill) + QString(room % fillBytes, u'a') + tail;
}

} // namespace

class TestVoiceFrames final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The cap holds whatever is appended, and a cut never leaves half a surrogate pair.
    void appendWithin_data()
    {
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<Appended>("appended");
        const QString pair = QStringLiteral("\U0001F600");
        QTest::newRow("fits") << "ab"
                              << "cd"
                              << "abcd" << Appended::whole;
        QTest::newRow("fills the cap exactly") << "ab"
                                               << "cdef"
                                               << "abcdef" << Appended::whole;
        QTest::newRow("cut at the cap") << "ab"
                                        << "cdefgh"
                                        << "abcdef" << Appended::cut;
        QTest::newRow("full") << "abcdef"
                              << "g"
                              << "abcdef" << Appended::nothing;
        QTest::newRow("cut before a pair")
            << "abc" << QStringLiteral("de") + pair << "abcde" << Appended::cut;
        QTest::newRow("room for half a pair only")
            << "abcde" << pair << "abcde" << Appended::nothing;
        QTest::newRow("cut after a whole pair")
            << "ab" << pair + QStringLiteral("cde")
            << QStringLiteral("ab") + pair + QStringLiteral("cd") << Appended::cut;
    }
    void appendWithin()
    {
        QFETCH(QString, buffer);
        QFETCH(QString, piece);
        QFETCH(QString, expected);
        QFETCH(Appended, appended);
        QCOMPARE(VoiceFrames::appendWithin(buffer, piece, 6), appended);
        QCOMPARE(buffer, expected);
    }

    // The limit counts UTF-8 bytes, for bytes and for text alike: a text of few code units but
    // many bytes is too large, one of exactly the limit is read.
    void sizeLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tooLarge");
        constexpr qsizetype limit = VoiceFrames::kMaxJsonBytes;
        QTest::newRow("exactly the limit") << partialOfSize(limit, u'a') << false;
        QTest::newRow("one byte over") << partialOfSize(limit + 1, u'a') << true;
        QTest::newRow("three-byte characters, exactly the limit")
            << partialOfSize(limit, QChar(0x20AC)) << false;
        QTest::newRow("three-byte characters, over the limit in bytes only")
            << partialOfSize(limit + 3, QChar(0x20AC)) << true;
    }
    void sizeLimit()
    {
        QFETCH(QString, text);
        QFETCH(bool, tooLarge);
        using SpeechKind = VoiceFrames::SpeechMessage::Kind;
        using TranscriptionKind = VoiceFrames::TranscriptionMessage::Kind;
        const QByteArray utf8 = text.toUtf8();
        const auto dictation = tooLarge ? TranscriptionKind::tooLarge : TranscriptionKind::partial;
        QCOMPARE(VoiceFrames::readTranscriptionMessage(text).kind, dictation);
        QCOMPARE(VoiceFrames::readTranscriptionMessage(utf8).kind, dictation);
        const auto speech = tooLarge ? SpeechKind::tooLarge : SpeechKind::unknown;
        QCOMPARE(VoiceFrames::readSpeechMessage(text).kind, speech);
        QCOMPARE(VoiceFrames::readSpeechMessage(utf8).kind, speech);
    }
};

KELD_TEST(TestVoiceFrames);
#include "tst_voice_frames.moc"
