#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "state/chat_test_support.h"
#include "support/gallery_support.h"
#include "support/screenshot.h"

#include "models/screen_snapshot.h"
#include "state/chat/chat_conversation_data_source.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/conversations/conversation_view.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;

namespace {

QList<Message> sample()
{
    const Timestamp now = Timestamp::now();
    const QList<Json> list{
        messageJson(QStringLiteral("u1"), QStringLiteral("user"),
                    QStringLiteral("Send this week's covers to the site managers."), now),
        messageJson(
            QStringLiteral("a1"), QStringLiteral("assistant"),
            QStringLiteral("I've queued the summary for the three site managers. "
                           "**Harbour** is up 12% on last week, the other two are flat.\n\n"
                           "The broadcast goes out now; I'll confirm once it is delivered."),
            now)};
    QList<Message> messages;
    for (const Json& json : list) {
        messages.append(Message::fromJson(json));
    }
    return messages;
}

ScreenSnapshot snapshot()
{
    return ScreenSnapshot::fromJson(
        Json{{"source", "dashboard"},
             {"capturedAt",
              QDateTime::currentDateTimeUtc().addSecs(-900).toString(Qt::ISODate).toStdString()},
             {"modules", Json::array({{{"id", "covers"},
                                       {"title", "Weekly covers"},
                                       {"itemCount", 3},
                                       {"summary", "Harbour up 12%"},
                                       {"envelope", Json::object()}},
                                      {{"id", "tasks"},
                                       {"title", "Open tasks"},
                                       {"itemCount", 5},
                                       {"envelope", Json::object()}}})}});
}

} // namespace

class TestConversationViewGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup() { m_env.tearDown(); }
    void conversation_data() { looks(); }
    void conversation();
    void skeleton_data() { looks(); }
    void skeleton();

private:
    static void looks()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    QString shoot(bool dark, const QString& name, ConversationView::State shows,
                  const std::function<void()>& prepare);

    Env m_env;
};

QString TestConversationViewGallery::shoot(bool dark, const QString& name,
                                           ConversationView::State shows,
                                           const std::function<void()>& prepare)
{
    ChatConversationDataSource source(m_env.chat.get());
    auto page = std::make_unique<Gallery::Backdrop>();
    Gallery::applyLook(page.get(), dark, 1.0);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(0, 0, 0, 0);
    ConversationViewOptions options;
    options.dataSource = &source;
    options.maxContentWidth = 760;
    options.bottomPadding = 24;
    auto* view = new ConversationView(options);
    layout->addWidget(view);
    const QSize size(900, 760);
    page->resize(size);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get())) {
        return {};
    }
    prepare();
    view->syncNow();
    if (!QTest::qWaitFor([&] { return view->state() == shows; }) ||
        !SettleWait::finished(page.get())) {
        return {};
    }
    view->syncNow();
    return Screenshot::save(page.get(),
                            name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")),
                            size, Gallery::folder());
}

void TestConversationViewGallery::conversation()
{
    QFETCH(bool, dark);
    m_env.chat->seedScreenSnapshot(snapshot());
    m_env.chat->setTranscript(sample());
    m_env.chat->setPollingStatus(QStringLiteral("Waiting for broadcast results..."));
    const QString file = shoot(dark, QStringLiteral("conversation_view"),
                               ConversationView::State::transcript, [] {});
    QVERIFY(QFileInfo::exists(file));
}

void TestConversationViewGallery::skeleton()
{
    QFETCH(bool, dark);
    // Never answered while the picture is taken; closing the service afterwards ends the load.
    m_env.fake().on("GET", QStringLiteral("/conversations/c-1"), FakeService::Reply::hanging());
    std::optional<QCoro::Task<void>> load;
    const QString file =
        shoot(dark, QStringLiteral("conversation_view_skeleton"), ConversationView::State::skeleton,
              [&] { load.emplace(m_env.chat->initializeConversation(QStringLiteral("c-1"))); });
    QVERIFY(QFileInfo::exists(file));
    m_env.fake().close();
    TestAwait::awaitTask(std::move(*load));
}

KELD_TEST(TestConversationViewGallery);
#include "tst_conversation_view_gallery.moc"
