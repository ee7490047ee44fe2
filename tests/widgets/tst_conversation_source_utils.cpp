#include "support/test_registry.h"

#include "models/api_enums.h"
#include "widgets/chat/conversation_source_utils.h"

#include <QTest>

Q_DECLARE_METATYPE(ConversationSource)

class TestConversationSourceUtils final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void assetFor_data();
    void assetFor();
};

void TestConversationSourceUtils::assetFor_data()
{
    QTest::addColumn<ConversationSource>("source");
    QTest::addColumn<QString>("asset");
    QTest::newRow("tweet uses the x icon") << ConversationSource::NewTweet << "assets/icons/x.svg";
    QTest::newRow("news") << ConversationSource::NewNews << "assets/icons/news.svg";
    QTest::newRow("youtube") << ConversationSource::NewYoutubeVideo << "assets/icons/youtube.svg";
    QTest::newRow("user initiated")
        << ConversationSource::UserInitiated << "assets/icons/conversation.svg";
    QTest::newRow("event") << ConversationSource::NewEvent << "assets/icons/calendar.svg";
    QTest::newRow("setup session has none") << ConversationSource::SetupSession << QString();
    QTest::newRow("others has none") << ConversationSource::Others << QString();
}

void TestConversationSourceUtils::assetFor()
{
    QFETCH(ConversationSource, source);
    QFETCH(QString, asset);
    const std::optional<QString> found = ConversationSourceUtils::assetFor(source);
    QCOMPARE(found.has_value(), !asset.isNull());
    QCOMPARE(found.value_or(QString()), asset);
}

KELD_TEST(TestConversationSourceUtils);
#include "tst_conversation_source_utils.moc"
