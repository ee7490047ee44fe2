#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/broadcast_batch_approval_payload_v1.h"
#include "support/fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

namespace {

Json described(const BroadcastSingleItemPreview& preview)
{
    auto media = Json::array();
    for (const auto& entry : preview.media()) {
        media.push_back({entry.type().toStdString(), textOrNull(entry.name()),
                         textOrNull(entry.url()), textOrNull(entry.thumbnailUrl())});
    }
    return {{"platform", preview.platform().toStdString()},
            {"text", preview.text().toStdString()},
            {"targetLabel", textOrNull(preview.targetLabel())},
            {"media", media}};
}

QString readBatch(const Json& json)
{
    const auto batch = BroadcastBatchApprovalPayloadV1::fromJson(json);
    if (!batch) {
        return u"<none>"_s;
    }
    auto channels = Json::array();
    for (const auto& channel : batch->channelSummary()) {
        channels.push_back(
            {channel.platform().toStdString(), channel.count(), channel.mode().toStdString()});
    }
    return dumpOf({{"sagaId", batch->sagaId().toStdString()},
                   {"title", batch->title().toStdString()},
                   {"channelSummary", channels},
                   {"totalPosts", batch->totalPosts()},
                   {"flaggedCount", batch->flaggedCount()},
                   {"reviewState", batch->reviewState().toStdString()},
                   {"singleItemPreview",
                    batch->singleItemPreview() ? described(*batch->singleItemPreview()) : Json()}});
}

Json batchWith(const QString& extra)
{
    return parsed(uR"({"sagaId":"s","title":"T","totalPosts":2,"reviewState":"r")"_s + extra +
                  u"}"_s);
}

QString batchRead(const char* channels, const char* flagged, const char* preview)
{
    return uR"({"sagaId":"s","title":"T","channelSummary":)"_s + QLatin1String(channels) +
           uR"(,"totalPosts":2,"flaggedCount":)"_s + QLatin1String(flagged) +
           uR"(,"reviewState":"r","singleItemPreview":)"_s + QLatin1String(preview) + u"}"_s;
}

} // namespace

class TestBroadcastBatchRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheExample()
    {
        // Kept out of the macro: inside macro arguments moc takes the "//" of a raw string for a
        // comment.
        const QString expected =
            uR"({"sagaId":"saga-42","title":"Spring launch announcement",)"
            uR"("channelSummary":[["linkedin",3,"direct"],["instagram",2,"scheduled"]],)"
            uR"("totalPosts":12,"flaggedCount":0,"reviewState":"pending_review",)"
            uR"("singleItemPreview":{"platform":"linkedin",)"
            uR"("text":"Spring is here: our new collection launches today.",)"
            uR"("targetLabel":"Company page","media":[["image","hero.jpg",)"
            uR"("https://cdn.example.test/hero.jpg","https://cdn.example.test/hero_t.jpg"]]}})"_s;
        QCOMPARE(
            readBatch(Fixtures::json(u"models/chat_payloads/broadcast_batch_approval_v1.json"_s)),
            expected);
    }

    void reads_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("required keys only") << batchWith(QString()) << batchRead("[]", "0", "null");
        QTest::newRow("flagged count drops its fraction")
            << batchWith(uR"(,"flaggedCount":1.9)"_s) << batchRead("[]", "1", "null");
        QTest::newRow("channel without mode is left out")
            << batchWith(uR"(,"channelSummary":[{"platform":"x","count":1},"y"])"_s)
            << batchRead("[]", "0", "null");
        QTest::newRow("channel summary not a list")
            << batchWith(uR"(,"channelSummary":{"platform":"x","count":1,"mode":"m"})"_s)
            << batchRead("[]", "0", "null");
        QTest::newRow("preview without text reads as no preview")
            << batchWith(uR"(,"singleItemPreview":{"platform":"x","media":[{"type":"image"}]})"_s)
            << batchRead("[]", "0", "null");
        QTest::newRow("preview not an object")
            << batchWith(uR"(,"singleItemPreview":"post")"_s) << batchRead("[]", "0", "null");
        QTest::newRow("media without type left out, its numeric name unread")
            << batchWith(uR"(,"singleItemPreview":{"platform":"x","text":"t",)"
                         uR"("media":[{"name":5},{"type":"video"}]})"_s)
            << batchRead("[]", "0",
                         R"({"platform":"x","text":"t","targetLabel":null,)"
                         R"("media":[["video",null,null,null]]})");
        QTest::newRow("saga id missing")
            << parsed(uR"({"title":"T","totalPosts":1,"reviewState":"r"})"_s) << "<none>";
        QTest::newRow("total posts missing")
            << parsed(uR"({"sagaId":"s","title":"T","reviewState":"r"})"_s) << "<none>";
        QTest::newRow("review state missing")
            << parsed(uR"({"sagaId":"s","title":"T","totalPosts":1})"_s) << "<none>";
        QTest::newRow("a list is not the payload") << parsed(uR"([{"sagaId":"s"}])"_s) << "<none>";
    }

    void reads()
    {
        QFETCH(Json, input);
        QFETCH(QString, expected);
        QCOMPARE(readBatch(input), expected);
    }

    void rejectsWrongTypes_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("total posts as text")
            << parsed(uR"({"sagaId":"s","title":"T","totalPosts":"12","reviewState":"r"})"_s)
            << "totalPosts";
        QTest::newRow("count as text")
            << batchWith(uR"(,"channelSummary":[{"platform":"x","count":"1","mode":"m"}])"_s)
            << "channelSummary[0].count";
        QTest::newRow("numeric url next to a type")
            << batchWith(uR"(,"singleItemPreview":{"platform":"x","text":"t",)"
                         uR"("media":[{"type":"image","url":7}]})"_s)
            << "singleItemPreview.media[0].url";
        QTest::newRow("numeric name next to a type")
            << batchWith(uR"(,"singleItemPreview":{"platform":"x","text":"t",)"
                         uR"("media":[{"type":"image","name":5}]})"_s)
            << "singleItemPreview.media[0].name";
        QTest::newRow("numeric target label")
            << batchWith(uR"(,"singleItemPreview":{"platform":"x","text":"t","targetLabel":1})"_s)
            << "singleItemPreview.targetLabel";
        QTest::newRow("flagged count as flag")
            << batchWith(uR"(,"flaggedCount":true)"_s) << "flaggedCount";
    }

    void rejectsWrongTypes()
    {
        QFETCH(Json, input);
        QFETCH(QString, key);
        QCOMPARE(errorKeyOf([&] { return BroadcastBatchApprovalPayloadV1::fromJson(input); }), key);
    }
};

KELD_TEST(TestBroadcastBatchRecords);
#include "tst_broadcast_batch_records.moc"
