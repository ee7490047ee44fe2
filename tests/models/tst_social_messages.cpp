#include "support/test_registry.h"

#include "models/social_conversations_response.h"
#include "models/social_messages_response.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// JSON written with apostrophes for quotes.
Json j(const char* text)
{
    return Json::parse(QByteArray(text).replace('\'', '"').toStdString());
}

} // namespace

class TestSocialMessages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsMessages();
    void readsConversations();
    void strictReading_data();
    void strictReading();
};

void TestSocialMessages::readsMessages()
{
    const SocialMessagesResponse response = SocialMessagesResponse::fromJson(
        j("{'data':[{'id':'m1','message':'Hi','created_time':'2026-02-01T09:30:00+0000',"
          "'from':{'id':'u1','username':'ana.b','email':'a@b.c'},'to':{'data':[{'id':'pg'}]}},"
          "{'id':'m2','unsupported':true,'created_time':'soon'}],"
          "'paging':{'cursors':{'after':'QVFI'}}}"));

    QCOMPARE(response.data.size(), 2);
    const SocialDMMessage& first = response.data[0];
    QCOMPARE(first.message.value_or(QString()), QStringLiteral("Hi"));
    QCOMPARE(first.from->name, QStringLiteral("ana.b"));
    QCOMPARE(first.createdAt(), *Timestamp::parseIso8601("2026-02-01T09:30:00Z"));
    const SocialDMMessage& second = response.data[1];
    QVERIFY(second.unsupported);
    QVERIFY(!second.message);
    QVERIFY(!second.from);
    // A time that does not read falls back to now and never fails.
    QVERIFY(second.createdAt() > *Timestamp::parseIso8601("2026-01-01"));
}

void TestSocialMessages::readsConversations()
{
    const SocialConversationsResponse response = SocialConversationsResponse::fromJson(
        j("{'data':[{'id':'c1','snippet':'See you','unread_count':3,'message_count':9,"
          "'participants':{'data':[{'id':'pg','name':'My Page'},{'id':'u1'}]}}]}"),
        "pg", "instagram", QStringLiteral("ig-1"));

    QCOMPARE(response.data.size(), 1);
    const SocialConversation& thread = response.data[0];
    QCOMPARE(thread.unreadCount, 3);
    QCOMPARE(thread.participants.size(), 2);
    QCOMPARE(thread.participants[1].name, QStringLiteral("Unknown"));
    QCOMPARE(thread.pageId, QStringLiteral("pg"));
    QCOMPARE(thread.platform, QStringLiteral("instagram"));
    QCOMPARE(thread.sourceIgAccountId.value_or(QString()), QStringLiteral("ig-1"));
    QVERIFY(SocialConversationsResponse::fromJson(j("{'data':null}"), "self", "whatsapp")
                .data.isEmpty());
}

void TestSocialMessages::strictReading_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QByteArray>("conversations");
    QTest::newRow("data not a list") << QByteArray("{'data':{}}") << QByteArray("{'data':'x'}");
    QTest::newRow("element not an object")
        << QByteArray("{'data':[1]}") << QByteArray("{'data':['c']}");
    QTest::newRow("wrong types") << QByteArray("{'data':[{'message':5}]}")
                                 << QByteArray("{'data':[{'unread_count':'3'}]}");
    QTest::newRow("nested shapes")
        << QByteArray("{'data':[{'from':'u1'}]}") << QByteArray("{'data':[{'participants':[]}]}");
    QTest::newRow("paging") << QByteArray("{'paging':{'cursors':{'after':1}}}")
                            << QByteArray("{'paging':{'cursors':[]}}");
}

void TestSocialMessages::strictReading()
{
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, conversations);
    QVERIFY_THROWS_EXCEPTION(JsonReadError,
                             SocialMessagesResponse::fromJson(j(messages.constData())));
    QVERIFY_THROWS_EXCEPTION(JsonReadError, SocialConversationsResponse::fromJson(
                                                j(conversations.constData()), "pg", "facebook"));
}

KELD_TEST(TestSocialMessages);
#include "tst_social_messages.moc"
