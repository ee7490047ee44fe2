#include "../services/client_waits.h"
#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "models/bound_artifact.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Reply = FakeService::Reply;
using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<void> signedUrlInto(ArtifactPanelController* panel, QString id,
                                std::shared_ptr<std::optional<std::optional<QString>>> out)
{
    *out = co_await panel->refreshSignedUrl(id);
}

BoundArtifact signedUrlBinding(const QString& id, std::optional<QString> url)
{
    return BoundArtifact(BoundArtifact::Fields{
        .artifactId = id, .kind = u"pdf"_s, .fileName = u"q.pdf"_s, .downloadUrl = std::move(url)});
}

} // namespace

// The controller's refresh of expired signed links, its unbinding, and that the panel is wanted
// shown from the start.
class TestArtifactSignedUrl final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void concurrentRefreshesShareOneLookup()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        Reply reply = Reply::json({{"artifacts",
                                    {{{"artifactId", "a1"},
                                      {"kind", "pdf"},
                                      {"fileName", "q.pdf"},
                                      {"downloadUrl", "https://x.io/fresh.pdf"}}}}});
        reply.delay = std::chrono::milliseconds(200);
        service.fake.on("GET", u"/conversations/c1/artifacts"_s, reply);
        ArtifactPanelController panel;
        panel.setActiveConversation(u"c1"_s);
        auto first = std::make_shared<std::optional<std::optional<QString>>>();
        auto second = std::make_shared<std::optional<std::optional<QString>>>();
        signedUrlInto(&panel, u"a1"_s, first);
        signedUrlInto(&panel, u"a1"_s, second);
        QTRY_VERIFY(first->has_value() && second->has_value());
        QCOMPARE(**first, std::optional(u"https://x.io/fresh.pdf"_s));
        QCOMPARE(**second, **first);
        QCOMPARE(service.fake.count("GET", u"/conversations/c1/artifacts"_s), 1);
        // Nothing is cached: a later call asks again.
        QCOMPARE(TestAwait::awaitTask(panel.refreshSignedUrl(u"a1"_s)),
                 std::optional(u"https://x.io/fresh.pdf"_s));
        QCOMPARE(service.fake.count("GET", u"/conversations/c1/artifacts"_s), 2);
    }

    void aBindingWithoutUrlAsksForNoVersions()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on(
            "GET", u"/conversations/c1/artifacts"_s,
            Reply::json(
                {{"artifacts", {{{"artifactId", "a1"}, {"kind", "pdf"}, {"fileName", "q.pdf"}}}}}));
        service.fake.on("GET", u"/documents/a1/versions"_s,
                        Reply::json({{"data",
                                      {{{"artifactId", "a1"},
                                        {"kind", "pdf"},
                                        {"fileName", "q.pdf"},
                                        {"downloadUrl", "https://x.io/v.pdf"}}}}}));
        ArtifactPanelController panel;
        panel.setActiveConversation(u"c1"_s);
        QCOMPARE(TestAwait::awaitTask(panel.refreshSignedUrl(u"a1"_s)), std::nullopt);
        QCOMPARE(service.fake.count("GET", u"/documents/a1/versions"_s), 0);
    }

    void withoutAConversationOnlyTheVersionsAreAsked()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on(
            "GET", u"/documents/a1/versions"_s,
            Reply::json({{"data",
                          {{{"artifactId", "a1"}, {"kind", "pdf"}, {"fileName", "q.pdf"}},
                           {{"artifactId", "a1"},
                            {"kind", "pdf"},
                            {"fileName", "q.pdf"},
                            {"downloadUrl", "https://x.io/v2.pdf"}}}}}));
        ArtifactPanelController panel;
        QCOMPARE(TestAwait::awaitTask(panel.refreshSignedUrl(u"a1"_s)),
                 std::optional(u"https://x.io/v2.pdf"_s));
        QCOMPARE(service.fake.count("GET", u"/documents/a1/versions"_s), 1);
    }

    void aSecondUnbindSendsNothing()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("POST", u"/conversations/c1/artifacts"_s, Reply::json({{"ok", true}}));
        service.fake.on("DELETE", u"/conversations/c1/artifacts/a%2F1"_s, Reply::empty(204));
        ArtifactPanelController panel;
        panel.bindToConversation(u"c1"_s, signedUrlBinding(u"a/1"_s, std::nullopt));
        panel.unbindFromConversation(u"c1"_s, u"a/1"_s);
        panel.unbindFromConversation(u"c1"_s, u"a/1"_s);
        QTRY_COMPARE(service.fake.count("DELETE", u"/conversations/c1/artifacts/a%2F1"_s), 1);
        QVERIFY(ClientWaits::roundTrip(service.fake));
        QCOMPARE(service.fake.count("DELETE", u"/conversations/c1/artifacts/a%2F1"_s), 1);
        QVERIFY(panel.boundFor(u"c1"_s).isEmpty());
    }

    void thePanelIsWantedShownFromTheStart()
    {
        ArtifactPanelController panel;
        QVERIFY(panel.isVisible());
        QVERIFY(!panel.isShown());
        panel.openFromBytes("a,b", u"t.csv"_s);
        QVERIFY(panel.isShown());
    }
};

KELD_TEST(TestArtifactSignedUrl);
#include "tst_artifact_signed_url.moc"
