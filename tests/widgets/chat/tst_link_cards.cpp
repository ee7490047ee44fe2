#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"

#include "services/net/remote_image_loader.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/entity_link_card.h"
#include "widgets/chat/link_cards/file_link_card.h"
#include "widgets/chat/link_cards/image_link_card.h"
#include "widgets/chat/link_cards/link_card_router.h"
#include "widgets/chat/link_cards/link_thumbnail.h"
#include "widgets/chat/link_cards/plain_hyperlink.h"
#include "widgets/chat/link_cards/video_link_card.h"
#include "models/media_asset.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

class TestLinkCards final : public QObject {
    Q_OBJECT

private:
    QStringList m_pushed;
    QStringList m_drafts;
    QStringList m_launched;
    QList<MediaAsset> m_media;
    bool m_expanded = true;
    std::unique_ptr<ArtifactPanelController> m_panel;

    template <typename T> static T* cardIn(QWidget* built)
    {
        if (auto* card = qobject_cast<T*>(built)) {
            return card;
        }
        return built->findChild<T*>();
    }

private Q_SLOTS:
    void init()
    {
        m_pushed.clear();
        m_drafts.clear();
        m_launched.clear();
        m_media.clear();
        m_expanded = true;
        m_panel = std::make_unique<ArtifactPanelController>();
        auto& environment = ChatLinkEnvironment::current();
        environment.push = [this](const QString& location) { m_pushed << location; };
        environment.startDraft = [this](const QString& text) { m_drafts << text; };
        environment.launch = [this](const QUrl& url) {
            m_launched << url.toString();
            return true;
        };
        environment.isExpanded = [this](const QWidget*) { return m_expanded; };
        environment.panel = [this] { return m_panel.get(); };
        environment.showMedia = [this](QWidget*, const QList<MediaAsset>& assets, int) {
            m_media = assets;
        };
        EntityLinkCard::setFetcher({});
    }

    void cleanup()
    {
        ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults();
        EntityLinkCard::setFetcher({});
        m_panel.reset();
    }

    void routesByKind_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("card");
        QTest::newRow("task with id") << "/tasks/t1"
                                      << "entityLinkCard";
        QTest::newRow("picture") << "https://cdn.x.io/a/photo.JPG"
                                 << "imageLinkCard";
        QTest::newRow("video") << "https://cdn.x.io/a/clip.mp4"
                               << "videoLinkCard";
        QTest::newRow("pdf") << "https://cdn.x.io/a/plan.pdf"
                             << "fileLinkCard";
        QTest::newRow("spreadsheet") << "https://cdn.x.io/a/q3.csv"
                                     << "fileLinkCard";
        QTest::newRow("outside page") << "https://example.com"
                                      << "plainHyperlink";
    }

    void routesByKind()
    {
        QFETCH(QString, url);
        QFETCH(QString, card);
        std::unique_ptr<QWidget> built(LinkCardRouter::buildLinkCard(url, QStringLiteral("Label")));
        const bool found = built->objectName() == card ||
                           built->findChild<QWidget*>(card, Qt::FindDirectChildrenOnly);
        QVERIFY2(found, qPrintable(built->objectName()));
    }

    void fileCardTexts_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("pdf keeps its label") << "https://x.io/f/plan.pdf"
                                             << "Plan"
                                             << "Plan"
                                             << "PDF";
        QTest::newRow("signed pdf link") << "https://x.io/dl/pdf?sig=abc"
                                         << ""
                                         << "PDF document"
                                         << "PDF · Temporary link. Open to view or download.";
        QTest::newRow("xlsx in upper case") << "https://x.io/q3.xlsx"
                                            << ""
                                            << "q3.xlsx"
                                            << "XLSX";
        QTest::newRow("csv in upper case") << "https://x.io/leads.csv"
                                           << "Leads"
                                           << "Leads"
                                           << "CSV";
    }

    void fileCardTexts()
    {
        QFETCH(QString, url);
        QFETCH(QString, label);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        std::unique_ptr<QWidget> built(LinkCardRouter::buildLinkCard(url, label));
        auto* card = cardIn<FileLinkCard>(built.get());
        QVERIFY(card);
        QCOMPARE(card->title(), title);
        built->show();
        QCOMPARE(card->subtitle(), subtitle);
        QCOMPARE(FileLinkCard::fallbackName(QStringLiteral("https://x.io/")),
                 QStringLiteral("File"));
    }

    void narrowLayoutOpensTheBrowser()
    {
        m_expanded = false;
        FileLinkCard file(LinkKind::pdf, QStringLiteral("https://x.io/a.pdf"), QStringLiteral("A"),
                          QStringLiteral("pdf"));
        VideoLinkCard video(QStringLiteral("https://x.io/v.mp4"), std::nullopt);
        ImageLinkCard image(QStringLiteral("https://x.io/p.png"), std::nullopt);
        file.show();
        video.show();
        QCOMPARE(file.trailingIcon().codePoint, AppIcons::externalLink.codePoint);
        QCOMPARE(video.trailingIcon().codePoint, AppIcons::externalLink.codePoint);
        QCOMPARE(image.trailingIcon().codePoint, AppIcons::chevronRight.codePoint);
        file.handleTap();
        video.handleTap();
        image.openViewer();
        QCOMPARE(m_launched, (QStringList{QStringLiteral("https://x.io/a.pdf"),
                                          QStringLiteral("https://x.io/v.mp4")}));
        QCOMPARE(m_media.size(), 1);
        QCOMPARE(m_media.first().url, QStringLiteral("https://x.io/p.png"));
        QVERIFY(!m_panel->hasOpenArtifact());
    }

    void desktopOpensThePanelOrFallsBack()
    {
        FileLinkCard file(LinkKind::pdf, QStringLiteral("https://x.io/a.pdf"), QStringLiteral("A"),
                          QStringLiteral("pdf"));
        file.show();
        QCOMPARE(file.trailingIcon().codePoint, AppIcons::chevronRight.codePoint);
        file.handleTap();
        QTRY_COMPARE(m_panel->openArtifact().value_or(QString()),
                     QStringLiteral("https://x.io/a.pdf"));
        QVERIFY(m_launched.isEmpty());
        // A video whose format cannot be told is still offered to the panel; its failure
        // closes the panel and opens the browser.
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("GET", QStringLiteral("/watch"), FakeService::Reply::empty(404));
        const QString watch = service.fake.url(QStringLiteral("/watch?v=42")).toString();
        VideoLinkCard video(watch, QStringLiteral("Demo"));
        video.handleTap();
        QTRY_COMPARE(m_launched, QStringList{watch});
        QVERIFY(!m_panel->hasOpenArtifact());
        QVERIFY(!m_panel->isLoading());
    }

    void fileCardRefusesOtherSchemes()
    {
        m_expanded = false;
        FileLinkCard file(LinkKind::pdf, QStringLiteral("file:///etc/secret.pdf"),
                          QStringLiteral("S"), QStringLiteral("pdf"));
        file.handleTap();
        m_expanded = true;
        file.handleTap();
        SettleWait::handlePending(&file);
        QVERIFY(m_launched.isEmpty());
        QVERIFY(!m_panel->hasOpenArtifact());
    }

    void newChatLinksOnlyDraft_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("drafts");
        QTest::addColumn<QStringList>("pushed");
        QTest::newRow("question") << "/conversation/new?query=Draft%20a+tweet%3F"
                                  << QStringList{u"Draft a tweet?"_s} << QStringList{};
        QTest::newRow("question among others") << "/conversation/new?from=home&query=Plan%20Q3#top"
                                               << QStringList{u"Plan Q3"_s} << QStringList{};
        QTest::newRow("empty question")
            << "/conversation/new?query=" << QStringList{QString()} << QStringList{};
        QTest::newRow("no question") << "/conversation/new?from=home" << QStringList{}
                                     << QStringList{u"/conversation/new?from=home"_s};
        QTest::newRow("other page")
            << "/settings?query=x" << QStringList{} << QStringList{u"/settings?query=x"_s};
    }

    // A link in the agent's words may open a chat with a question, but never sends it.
    void newChatLinksOnlyDraft()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, drafts);
        QFETCH(QStringList, pushed);
        std::unique_ptr<QWidget> built(LinkCardRouter::buildLinkCard(url, u"Ask"_s));
        auto* link = cardIn<PlainHyperlink>(built.get());
        QVERIFY(link);
        built->show();
        QTest::keyClick(link, Qt::Key_Return);
        QCOMPARE(m_drafts, drafts);
        QCOMPARE(m_pushed, pushed);
    }

    void entityCardStates()
    {
        EntityLinkCard::setFetcher(
            [](LinkKind kind, QString id) -> QCoro::Task<std::optional<EntityDisplay>> {
                if (id == QLatin1String("missing")) {
                    co_return std::nullopt;
                }
                if (id == QLatin1String("broken")) {
                    throw std::runtime_error("500");
                }
                co_return EntityDisplay{QStringLiteral("Launch the spring menu"), toString(kind)};
            });
        EntityLinkCard found(LinkKind::task, QStringLiteral("t1"), QStringLiteral("/tasks/t1"),
                             QStringLiteral("the task"));
        QTRY_COMPARE(found.state(), EntityLinkCard::State::loaded);
        auto* row = qobject_cast<LinkCardRow*>(found.row());
        QVERIFY(row);
        QCOMPARE(row->title(), QStringLiteral("Launch the spring menu"));
        row->show();
        QCOMPARE(row->subtitle(), QStringLiteral("LinkKind.task"));
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(m_pushed, QStringList{QStringLiteral("/tasks/t1")});

        for (const QString& id : {QStringLiteral("missing"), QStringLiteral("broken")}) {
            EntityLinkCard card(LinkKind::goal, id, QStringLiteral("/goals/") + id,
                                QStringLiteral("Goal"));
            QTRY_COMPARE(card.state(), EntityLinkCard::State::failed);
            auto* fallback = qobject_cast<PlainHyperlink*>(card.row());
            QVERIFY(fallback);
            QCOMPARE(fallback->label(), QStringLiteral("Goal"));
        }
    }

    void thumbnailLoadsWithinLimits()
    {
        FakeService service;
        QVERIFY(service.listen());
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        service.on("GET", QStringLiteral("/p.png"),
                   FakeService::Reply::bytes(png, 200, "image/png"));
        // A tiny file that claims 40,000 by 40,000 pixels.
        service.on(
            "GET", QStringLiteral("/bomb.ppm"),
            FakeService::Reply::bytes(QByteArray("P6\n40000 40000\n255\n") + QByteArray(64, '\0'),
                                      200, "image/x-portable-pixmap"));
        service.on("GET", QStringLiteral("/huge.png"),
                   FakeService::Reply::bytes(QByteArray(RemoteImageLoader::kMaxBytes + 1, 'x'), 200,
                                             "image/png"));
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(service.port());

        LinkThumbnail thumb(base + QStringLiteral("/p.png"));
        thumb.show();
        QTRY_COMPARE(thumb.state(), LinkThumbnail::State::loaded);

        for (const QString& path : {QStringLiteral("/bomb.ppm"), QStringLiteral("/huge.png")}) {
            bool failed = false;
            try {
                TestAwait::awaitTask(RemoteImageLoader::load(QUrl(base + path)));
            } catch (const std::runtime_error&) {
                failed = true;
            }
            QVERIFY2(failed, qPrintable(path));
        }
        LinkThumbnail local(QStringLiteral("file:///etc/hosts.png"));
        local.show();
        QTRY_COMPARE(local.state(), LinkThumbnail::State::failed);
    }
};

KELD_TEST(TestLinkCards);
#include "tst_link_cards.moc"
