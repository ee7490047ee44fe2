#include "support/gallery_support.h"
#include "support/screenshot.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "theme/ui/clamped_text_label.h"
#include "theme/ui/asset_icon_view.h"
#include "widgets/chat/content_message_card.h"
#include "widgets/chat/content_source_link.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/rotating_chevron.h"
#include "widgets/score_chip.h"
#include "widgets/source_material_zone.h"
#include "widgets/unified_markdown_widget.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using Card = ContentMessageCard;

Q_DECLARE_METATYPE(ContentMessageCard::ScoreBand)
Q_DECLARE_METATYPE(SourceMaterialZone::Block)

namespace {

// JSON written with single quotes, so the literals stay readable.
JsonObject object(QString json)
{
    return JsonObject(Json::parse(json.replace(QLatin1Char('\''), QLatin1Char('"')).toStdString()));
}

Timestamp createdAt()
{
    return *Timestamp::parseIso8601(QStringLiteral("2025-03-05T15:07:00Z"));
}

QWidget* named(const QWidget& card, const char* name)
{
    return card.findChild<QWidget*>(QLatin1String(name));
}

bool shown(const QWidget& card, const char* name)
{
    QWidget* w = named(card, name);
    return w && w->isVisibleTo(&card);
}

} // namespace

class TestContentMessageCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_launched.clear();
        ChatLinkEnvironment::current().launch = [this](const QUrl& url) {
            m_launched << url.toString();
            return true;
        };
    }
    void cleanup() { ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults(); }

    void scoreBands_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("score");
        QTest::addColumn<ContentMessageCard::ScoreBand>("band");
        QTest::newRow("8 is high") << "8" << 8.0 << Card::ScoreBand::high;
        QTest::newRow("7.99 is middle") << "7.99" << 7.99 << Card::ScoreBand::middle;
        QTest::newRow("5 is middle") << "5" << 5.0 << Card::ScoreBand::middle;
        QTest::newRow("4.9 is low") << "4.9" << 4.9 << Card::ScoreBand::low;
        QTest::newRow("text 7.5 reads as 7.5") << "\"7.5\"" << 7.5 << Card::ScoreBand::middle;
    }

    void scoreBands()
    {
        QFETCH(QString, value);
        QFETCH(double, score);
        QFETCH(ContentMessageCard::ScoreBand, band);
        const JsonObject metadata = object("{\"relevanceScore\": " + value + "}");
        const auto read = Card::scoreOf(metadata);
        QVERIFY(read);
        QCOMPARE(*read, score);
        QCOMPARE(Card::bandFor(read), band);
        // The header shows the chip; its border is the text colour at 15 %.
        const Card card(QStringLiteral("Body"), metadata, createdAt());
        auto* chip = card.findChild<ScoreChip*>();
        QVERIFY(chip);
        QCOMPARE(qRound(Card::colorsFor(band, true).border.alphaF() * 100), 15);
    }

    void bandColoursDiffer()
    {
        QCOMPARE(Card::colorsFor(Card::ScoreBand::high, false).text, QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(Card::colorsFor(Card::ScoreBand::middle, true).fill, QColor(0x45, 0x1A, 0x03));
        QCOMPARE(Card::colorsFor(Card::ScoreBand::low, false).fill, QColor(0xD1, 0xFA, 0xE5));
        QVERIFY(!Card::scoreOf(object("{\"relevanceScore\": null}")));
        QVERIFY(!Card::scoreOf(object("{\"relevanceScore\": \"high\"}")));
        QVERIFY(!Card::scoreOf(object("{\"relevanceScore\": [8]}")));
        QCOMPARE(Card::bandFor(std::nullopt), Card::ScoreBand::low);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("text");
        QTest::newRow("offset reads as UTC") << "2025-03-05T14:35:00+05:30"
                                             << "Mar 5, 2025, 9:05 AM";
        QTest::newRow("Z afternoon") << "2025-03-05T15:07:00Z"
                                     << "Mar 5, 2025, 3:07 PM";
        QTest::newRow("no designator as written") << "2024-12-31T00:09:00"
                                                  << "Dec 31, 2024, 12:09 AM";
        QTest::newRow("noon") << "2024-07-01T12:00:00"
                              << "Jul 1, 2024, 12:00 PM";
        QTest::newRow("not a date") << "yesterday"
                                    << "";
    }

    void dates()
    {
        QFETCH(QString, iso);
        QFETCH(QString, text);
        QCOMPARE(Card::formatDate(iso), text);
    }

    void headerFallsBackToCreationTime()
    {
        const Card card(QStringLiteral("Plain text"), JsonObject(), createdAt());
        QVERIFY(named(card, "ContentCardHeader"));
        auto* date = qobject_cast<ClampedTextLabel*>(named(card, "ContentCardDate"));
        QVERIFY(date);
        QCOMPARE(date->text(), QStringLiteral("Mar 5, 2025, 3:07 PM"));
        QVERIFY(card.findChild<UnifiedMarkdownWidget*>());
    }

    void unparsableDateHidesTheMetaRow()
    {
        const Card card(QStringLiteral("Plain"), object("{\"publishedAt\": \"soon\"}"),
                        createdAt());
        QVERIFY(!named(card, "ContentCardHeader"));
        QVERIFY(!named(card, "ContentCardDate"));
    }

    void storyUpdates_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<SourceMaterialZone::Block>("block");
        QTest::addColumn<bool>("markdownBody");
        using B = SourceMaterialZone::Block;
        QTest::newRow("linkedin: lead line of the brevity summary")
            << "{'platform':'linkedin','smartBrevitySummary':'## Hiring push\\nMore'}"
            << "Body"
            << "assets/icons/linkedin.svg" << B::fallback << false;
        QTest::newRow("linkedin without brevity summary: empty body")
            << "{'platform':'linkedin'}"
            << "Body"
            << "assets/icons/linkedin.svg" << B::none << false;
        QTest::newRow("tweet without post text shows the lead line")
            << "{'platform':'tweet','tweet':{'text':'  '},'smartBrevitySummary':'Lead'}"
            << "No author line"
            << "assets/icons/x.svg" << B::fallback << false;
        QTest::newRow("legacy author line gives the post text")
            << "{'platform':'tweet'}"
            << "**Tweet from @chef** (pinned)\nNew menu"
            << "assets/icons/x.svg" << B::tweet << false;
        QTest::newRow("thumbnail alone: youtube without icon")
            << "{'videoThumbnailUrl':'https://i.ytimg.com/a.jpg'}"
            << "# Kitchen tour"
            << "" << B::youtube << false;
        QTest::newRow("consolidatedFrom names the platform")
            << "{'platform':null,'consolidatedFrom':'news','articleHeadline':'Prices rise'}"
            << "Body"
            << "assets/icons/news.svg" << B::news << false;
        QTest::newRow("Tweet in capitals is no story update")
            << "{'platform':'Tweet','tweetText':'Hi'}"
            << "Body"
            << "" << B::none << true;
    }

    void storyUpdates()
    {
        QFETCH(QString, metadata);
        QFETCH(QString, content);
        QFETCH(QString, icon);
        QFETCH(SourceMaterialZone::Block, block);
        QFETCH(bool, markdownBody);
        const Card card(content, object(metadata), createdAt());
        auto* iconView = card.findChild<AssetIconView*>();
        QCOMPARE(iconView ? iconView->asset() : QString(), icon);
        auto* zone = card.findChild<SourceMaterialZone*>();
        QCOMPARE(zone ? zone->block() : SourceMaterialZone::Block::none, block);
        QCOMPARE(zone == nullptr, markdownBody);
        auto* body = named(card, "ContentCardBody");
        QCOMPARE(body->findChild<UnifiedMarkdownWidget*>() != nullptr, markdownBody);
    }

    void postAuthorAndMedia()
    {
        const Card card(QString(),
                        object("{'tweetText':' Hello ','tweetAuthorHandle':null, "
                               "'tweet_author_username':'chef','mediaItems':[{'type':'image','url':"
                               "'https://x.io/p.png'},7]}"),
                        createdAt());
        auto* zone = card.findChild<SourceMaterialZone*>();
        QVERIFY(zone);
        QCOMPARE(zone->block(), SourceMaterialZone::Block::tweet);
        QVERIFY(zone->blockWidget()->findChildren<QWidget*>().size() > 0);
    }

    void mandateRows_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QStringList>("reasonings");
        QTest::newRow("ids with a missing condition show the id")
            << "{'matchedMandateIds':['m1',4,'m2','m3'], "
               "'matchedMandateConditions':[{'id':'m1','condition':'Old'},{'id':'m1','condition':'"
               "Price moves'}, {'id':'m3','condition':'Rivals'},{'id':'m2'}], "
               "'mandateReasonings':[{'id':'m3','reasoning':'  Named  '},{'id':'m1','reasoning':' "
               "'}]}"
            << QStringList{"Price moves", "m2", "Rivals"} << QStringList{"", "", "Named"};
        QTest::newRow("repeated ids repeat")
            << "{'matchedMandateIds':['a','a']}" << QStringList{"a", "a"} << QStringList{"", ""};
        QTest::newRow("single rule with an empty description shows the id")
            << "{'mandateId':'m9','mandateDescription':'','mandateReasoning':' Why '}"
            << QStringList{"m9"} << QStringList{"Why"};
        QTest::newRow("single rule with a description")
            << "{'matchedMandateIds':[],'mandateId':'m9','mandateDescription':'Watch prices'}"
            << QStringList{"Watch prices"} << QStringList{""};
        QTest::newRow("empty mandate id gives none")
            << "{'mandateId':''}" << QStringList{} << QStringList{};
    }

    void mandateRows()
    {
        QFETCH(QString, metadata);
        QFETCH(QStringList, conditions);
        QFETCH(QStringList, reasonings);
        QStringList gotConditions;
        QStringList gotReasonings;
        for (const auto& row : Card::mandateRows(object(metadata))) {
            gotConditions << row.condition;
            gotReasonings << row.reasoning.value_or(QString());
        }
        QCOMPARE(gotConditions, conditions);
        QCOMPARE(gotReasonings, reasonings);
    }

    void headerTogglesTheRules()
    {
        Card card(QStringLiteral("Body"),
                  object("{'matchedMandateIds':['m1','m2','m3'], "
                         "'matchedMandateConditions':[{'id':'m1','condition':'Prices'}]}"),
                  createdAt());
        auto* chevron = card.findChild<RotatingChevron*>(QStringLiteral("ContentCardRulesChevron"));
        QVERIFY(chevron);
        QCOMPARE(chevron->accessibleName(), QStringLiteral("Show matched rules (3)"));
        QVERIFY(!shown(card, "ContentCardRuleList"));
        auto* header = qobject_cast<InkTapSurface*>(named(card, "ContentCardHeader"));
        QVERIFY(header && header->isTappable());
        card.resize(480, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() - 40, 8));
        QVERIFY(card.rulesShown());
        QVERIFY(shown(card, "ContentCardRuleList"));
        QCOMPARE(chevron->accessibleName(), QStringLiteral("Hide matched rules"));
        QCOMPARE(
            card.findChildren<ClampedTextLabel*>(QStringLiteral("ContentCardRuleCondition")).size(),
            3);
        // New metadata keeps the flag.
        card.setData(QStringLiteral("Body"), object("{'matchedMandateIds':['m1']}"), createdAt());
        QVERIFY(card.rulesShown());
        QVERIFY(shown(card, "ContentCardRuleList"));
    }

    void headerWithoutRulesIsInert()
    {
        const Card card(QStringLiteral("Body"), JsonObject(), createdAt());
        auto* header = qobject_cast<InkTapSurface*>(named(card, "ContentCardHeader"));
        QVERIFY(header && !header->isTappable());
        QVERIFY(!named(card, "ContentCardRulesChevron"));
    }

    void sections_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("why");
        QTest::newRow("principal alone") << "{'principalSummary':'P'}"
                                         << "P" << false << false;
        QTest::newRow("brevity and synthesis")
            << "{'smartBrevitySummary':'S','personalSynthesis':'Y'}"
            << "S" << false << true;
        QTest::newRow("all three")
            << "{'principalSummary':'P','smartBrevitySummary':'S','relevanceReason':'R'}"
            << "P" << true << true;
        QTest::newRow("synthesis alone is the lead") << "{'relevanceReason':' R '}"
                                                     << "R" << false << false;
        QTest::newRow("blank texts count as absent")
            << "{'principalSummary':'  ','personalSynthesis':3}"
            << "" << false << false;
    }

    void sections()
    {
        QFETCH(QString, metadata);
        QFETCH(QString, lead);
        QFETCH(bool, extended);
        QFETCH(bool, why);
        const Card card(QStringLiteral("Body"), object(metadata), createdAt());
        auto* leadWidget =
            card.findChild<UnifiedMarkdownWidget*>(QStringLiteral("ContentCardLead"));
        QCOMPARE(leadWidget ? leadWidget->markdown() : QString(), lead);
        QCOMPARE(named(card, "ContentCardExtendedToggle") != nullptr, extended);
        QCOMPARE(named(card, "ContentCardWhyToggle") != nullptr, why);
        QVERIFY(!shown(card, "ContentCardExtendedBody"));
        QVERIFY(!shown(card, "ContentCardWhyBody"));
    }

    void sectionsOpenByKeyboard()
    {
        Card card(
            QStringLiteral("Body"),
            object("{'principalSummary':'P','smartBrevitySummary':'S','personalSynthesis':'Y'}"),
            createdAt());
        card.resize(480, 600);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto* row = named(card, "ContentCardWhyToggle");
        QCOMPARE(row->accessibleName(), QStringLiteral("Show why this matters"));
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Space);
        QVERIFY(card.whyOpen());
        QVERIFY(shown(card, "ContentCardWhyBody"));
        QCOMPARE(row->accessibleName(), QStringLiteral("Hide why this matters"));
        auto* extended = named(card, "ContentCardExtendedToggle");
        QTest::mouseClick(extended, Qt::LeftButton);
        QVERIFY(card.extendedOpen());
        QCOMPARE(extended->accessibleName(), QStringLiteral("Hide extended summary"));
        QTest::mouseClick(extended, Qt::LeftButton);
        QVERIFY(!shown(card, "ContentCardExtendedBody"));
    }

    // The source label opens only web addresses; file: and other schemes never launch.
    void sourceLinkOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("launched");
        QTest::newRow("https") << "https://news.example.com/a" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "keld://settings" << false;
    }

    void sourceLinkOpensOnlyWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, launched);
        const QString metadata = QStringLiteral("{\"sourceName\":\" Wire \",\"sourceUrl\":\"") +
                                 url + QStringLiteral("\"}");
        Card card(QStringLiteral("Body"), object(metadata), createdAt());
        card.resize(480, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto* link = card.findChild<ContentSourceLink*>();
        QVERIFY(link && link->isLinked());
        QCOMPARE(link->name(), QStringLiteral("Wire"));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(m_launched, launched ? QStringList{url} : QStringList{});
    }

    void sourceWithoutUrlIsPlain()
    {
        const Card card(QStringLiteral("Body"), object("{'sourceName':'Wire'}"), createdAt());
        auto* link = card.findChild<ContentSourceLink*>();
        QVERIFY(link && !link->isLinked() && !link->isTappable());
    }

    void gallery_data() { Gallery::addLookRows(); }

    // News, post and video cards and a plain reply with its rules and sections open.
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        auto page = std::make_unique<Gallery::Backdrop>();
        auto* grid = new QHBoxLayout(page.get());
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(24);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        left->setSpacing(20);
        right->setSpacing(20);
        grid->addLayout(left, 1);
        grid->addLayout(right, 1);
        auto* news = new Card(
            QStringLiteral("Body"),
            object(
                "{'platform':'news','sourceName':'Restaurant "
                "Business','sourceUrl':'https://rb.example.com/a',"
                "'publishedAt':'2025-03-05T14:35:00+05:30','relevanceScore':8.4,"
                "'articleHeadline':'Menu prices climb for a third straight quarter',"
                "'principalSummary':'Chains raised menu prices **3.1 %** on average; independents "
                "held steadier.',"
                "'smartBrevitySummary':'**Why it matters:** your lunch combo sits above the local "
                "median.\\n\\n- Rivals: +4 %\\n- You: +2 %',"
                "'personalSynthesis':'Hold the lunch price through spring and push the new bowl "
                "instead.',"
                "'matchedMandateIds':['m1','m2'],"
                "'matchedMandateConditions':[{'id':'m1','condition':'Competitor pricing moves'}],"
                "'mandateReasonings':[{'id':'m1','reasoning':'Two nearby chains are named.'}]}"),
            createdAt(), page.get());
        left->addWidget(news);
        auto* post = new Card(
            QString(),
            object(
                "{'platform':'tweet','sourceName':'@harborbistro','relevanceScore':'7.99',"
                "'tweetText':'Our spring menu lands Friday. First 50 guests get a free dessert!',"
                "'tweetAuthorHandle':'harborbistro','publishedAt':'2025-03-04T09:12:00Z',"
                "'replyContext':{'authorHandle':'foodcritic','text':'Who has the best brunch on "
                "the waterfront?'},"
                "'smartBrevitySummary':'A rival is running a launch promotion this week.'}"),
            createdAt(), page.get());
        left->addWidget(post);
        left->addStretch(1);
        auto* video = new Card(
            QStringLiteral("# Kitchen tour"),
            object(
                "{'platform':'youtube','sourceName':'Chef "
                "Notes','sourceUrl':'https://youtube.com/watch?v=1',"
                "'relevanceScore':4.9,'videoTitle':'Inside a 40-seat kitchen: prep for 300 covers',"
                "'principalSummary':'A walkthrough of batch prep that cut ticket times by a "
                "third.',"
                "'personalSynthesis':'Your Saturday rush shows the same bottleneck at the "
                "grill.'}"),
            createdAt(), page.get());
        right->addWidget(video);
        auto* plain =
            new Card(QStringLiteral("Footfall on **Harbor Street** rose 12 % after the new tram "
                                    "stop opened.\n\n- Weekday lunch up most\n- Evenings flat"),
                     object("{'sourceName':'City "
                            "data','mandateId':'m5','mandateDescription':'Local footfall changes',"
                            "'mandateReasoning':'The tram stop is 200 m "
                            "away.','principalSummary':'More lunch walk-ins are likely.',"
                            "'smartBrevitySummary':'Expect 10-15 more covers on "
                            "weekdays.','relevanceReason':'Staff the lunch shift up.'}"),
                     createdAt(), page.get());
        plain->toggleRules();
        plain->toggleExtended();
        plain->toggleWhy();
        right->addWidget(plain);
        // The chevrons finish turning.
        QVERIFY(SettleWait::finished(page.get()));
        right->addStretch(1);
        Gallery::applyLook(page.get(), dark, zoom);
        QCOMPARE(news->findChild<ScoreChip*>()->text(), QStringLiteral("8.4 / 10"));
        const QString folder = qEnvironmentVariableIsSet("KELD_GALLERY_DIR")
                                   ? qEnvironmentVariable("KELD_GALLERY_DIR")
                                   : Gallery::folder();
        const QString file = Screenshot::save(
            page.get(), QStringLiteral("content_cards_") + Gallery::tag(dark, zoom),
            QSize(1100, int(900 * zoom)), folder);
        QVERIFY(!file.isEmpty());
        qInfo("%s", qPrintable(file));
    }

private:
    QStringList m_launched;
};

KELD_TEST(TestContentMessageCard);
#include "tst_content_message_card.moc"
