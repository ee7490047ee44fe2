#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/document_proposal_payload_v1.h"
#include "models/video_proposal_payload_v1.h"
#include "support/fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

namespace {

template <class T> QString mediaProposalRecordsReadAndWrite(const Json& json)
{
    const auto record = T::fromJson(json);
    return record ? writtenOf(*record) : u"<none>"_s;
}

// The video's written form with the script "S" and default settings, with replacements.
QString video(const QString& extraReplacements = {})
{
    QString text = uR"({"proposalId":"","script":"S","narrationText":null,"covers":"S",)"
                   uR"("summary":"S","style":"motion","durationSec":15,"aspect":"16:9",)"
                   uR"("quality":"good","writingStyle":"straightforward",)"
                   uR"("visualStyle":"expressive","scriptIsProse":false,"scriptWordCount":0,)"
                   uR"("narration":true,"backgroundMusic":false})"_s;
    const QStringList pairs = extraReplacements.split(u'|', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        text.replace(pairs[i], pairs[i + 1]);
    }
    return text;
}

QString summaryOf(const QString& script, const std::optional<QString>& summary = {})
{
    Json json = {{"script", script.toStdString()}};
    if (summary) {
        json["summary"] = summary->toStdString();
    }
    return VideoProposalPayloadV1::fromJson(json)->summary();
}

} // namespace

class TestMediaProposalRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAndWritesVideos_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("the example")
            << QString::fromUtf8(Fixtures::bytes(u"models/chat_payloads/video_proposal_v1.json"_s))
            << R"({"proposalId":"vp-1",)"
               R"("script":"Scene 1: the team at dawn. Scene 2: the product in use. Scene 3: the logo.",)"
               R"("narrationText":"Every morning starts with a plan.",)"
               R"("covers":"Scene 1: the team at dawn. Scene 2: the product in use. Scene 3: the logo.",)"
               R"("summary":"Scene 1: the team at dawn. Scene 2: the product in use. Scen…",)"
               R"("style":"cinematic","durationSec":30,"aspect":"9:16","quality":"best",)"
               R"("writingStyle":"playful","visualStyle":"muted","scriptIsProse":false,)"
               R"("scriptWordCount":200,"narration":true,"backgroundMusic":true})";
        QTest::newRow("script only") << R"({"script":"S"})" << video();
        QTest::newRow("duration 14.5 rounds up")
            << R"({"script":"S","durationSec":14.5})"
            << video(uR"("durationSec":15|"durationSec":15)"_s);
        QTest::newRow("duration 14.4 rounds down")
            << R"({"script":"S","durationSec":14.4})"
            << video(uR"("durationSec":15|"durationSec":14)"_s);
        QTest::newRow("duration as text takes the default")
            << R"({"script":"S","durationSec":"30"})" << video();
        QTest::newRow("duration beyond range takes the default")
            << R"({"script":"S","durationSec":1e300})" << video();
        QTest::newRow("narration null reads true")
            << R"({"script":"S","narration":null})" << video();
        QTest::newRow("narration false") << R"({"script":"S","narration":false})"
                                         << video(uR"("narration":true|"narration":false)"_s);
        QTest::newRow("covers given")
            << R"({"script":"S","covers":"C"})" << video(uR"("covers":"S"|"covers":"C")"_s);
        QTest::newRow("summary of blanks counts as none")
            << R"({"script":"S","summary":"   "})" << video();
        QTest::newRow("non-text summary counts as none")
            << R"({"script":"S","summary":5})" << video();
        QTest::newRow("summary trimmed") << R"({"script":"S","summary":"  Short  "})"
                                         << video(uR"("summary":"S"|"summary":"Short")"_s);
        QTest::newRow("no script") << R"({"summary":"S"})"
                                   << "<none>";
    }

    void readsAndWritesVideos()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        QCOMPARE(mediaProposalRecordsReadAndWrite<VideoProposalPayloadV1>(parsed(input)), written);
    }

    void derivesTheSummary_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("summary");
        const QString sixty = QString(60, u'a');
        QTest::newRow("60 units unchanged") << sixty << sixty;
        QTest::newRow("61 units cut with an ellipsis") << sixty + u"b"_s << sixty + u"…"_s;
        QTest::newRow("cut text is trimmed")
            << QString(59, u'a') + u"  tail"_s << QString(59, u'a') + u"…"_s;
        QTest::newRow("short script with blanks is kept untrimmed") << u" S "_s << u" S "_s;
        // A character outside the BMP takes two units; the cut may not split it.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xAC");
        QTest::newRow("surrogate pair across the cut is left whole")
            << QString(59, u'a') + emoji + u"bb"_s << QString(59, u'a') + u"…"_s;
        QTest::newRow("surrogate pair before the cut is kept")
            << QString(58, u'a') + emoji + u"bb"_s << QString(58, u'a') + emoji + u"…"_s;
    }

    void derivesTheSummary()
    {
        QFETCH(QString, script);
        QFETCH(QString, summary);
        QCOMPARE(summaryOf(script), summary);
    }

    void videoCopyWithChangesOnlySettings()
    {
        const auto read = VideoProposalPayloadV1::fromJson(
            Fixtures::json(u"models/chat_payloads/video_proposal_v1.json"_s));
        QVERIFY(read);
        const auto copy = read->copyWith({.style = u"motion"_s,
                                          .durationSec = 60,
                                          .narration = false,
                                          .backgroundMusic = false});
        Json expected = read->toJson();
        expected["style"] = "motion";
        expected["durationSec"] = 60;
        expected["narration"] = false;
        expected["backgroundMusic"] = false;
        QCOMPARE(writtenOf(copy), dumpOf(expected));
        QCOMPARE(writtenOf(read->copyWith({})), writtenOf(*read));
    }

    void videoRejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("numeric style") << R"({"script":"S","style":3})"
                                       << "style";
        QTest::newRow("narration as text") << R"({"script":"S","narration":"yes"})"
                                           << "narration";
        QTest::newRow("word count as text") << R"({"script":"S","scriptWordCount":"200"})"
                                            << "scriptWordCount";
        QTest::newRow("numeric script") << R"({"script":1})"
                                        << "script";
        QTest::newRow("numeric narration text") << R"({"script":"S","narrationText":1})"
                                                << "narrationText";
    }

    void videoRejectsWrongTypes()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        const Json json = parsed(input);
        QCOMPARE(errorKeyOf([&] { return VideoProposalPayloadV1::fromJson(json); }), key);
    }

    void readsAndWritesDocuments_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("the example")
            << QString::fromUtf8(
                   Fixtures::bytes(u"models/chat_payloads/document_proposal_v1.json"_s))
            << R"({"proposalId":"dp-1",)"
               R"("brief":"A one-page summary of the spring launch for partners",)"
               R"("title":"Spring launch brief","documentKind":"one-pager",)"
               R"("quality":"best","register":"formal","targetWords":1200})";
        QTest::newRow("brief only")
            << R"({"brief":"B"})"
            << R"({"proposalId":"","brief":"B","title":"Untitled","documentKind":"document",)"
               R"("quality":"good","register":"straightforward","targetWords":900})";
        QTest::newRow("blank title and textual target")
            << R"({"brief":"B","title":"  ","targetWords":"1200"})"
            << R"({"proposalId":"","brief":"B","title":"Untitled","documentKind":"document",)"
               R"("quality":"good","register":"straightforward","targetWords":900})";
        QTest::newRow("no brief") << R"({"title":"T"})"
                                  << "<none>";
    }

    void readsAndWritesDocuments()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        QCOMPARE(mediaProposalRecordsReadAndWrite<DocumentProposalPayloadV1>(parsed(input)),
                 written);
    }

    void documentCopyWithKeepsIdBriefAndKind()
    {
        const auto read = DocumentProposalPayloadV1::fromJson(
            Fixtures::json(u"models/chat_payloads/document_proposal_v1.json"_s));
        QVERIFY(read);
        QCOMPARE(writtenOf(read->copyWith(
                     {.title = u"New"_s, .writingRegister = u"warm"_s, .targetWords = 500})),
                 uR"({"proposalId":"dp-1",)"
                 uR"("brief":"A one-page summary of the spring launch for partners",)"
                 uR"("title":"New","documentKind":"one-pager","quality":"best",)"
                 uR"("register":"warm","targetWords":500})"_s);
    }

    void documentRejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("numeric title") << R"({"brief":"B","title":1})"
                                       << "title";
        QTest::newRow("numeric register") << R"({"brief":"B","register":true})"
                                          << "register";
        QTest::newRow("list brief") << R"({"brief":[]})"
                                    << "brief";
    }

    void documentRejectsWrongTypes()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        const Json json = parsed(input);
        QCOMPARE(errorKeyOf([&] { return DocumentProposalPayloadV1::fromJson(json); }), key);
    }
};

KELD_TEST(TestMediaProposalRecords);
#include "tst_media_proposal_records.moc"
