#include "support/test_registry.h"

#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/toast_titles.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/multi_item_decision_pill.h"
#include "widgets/chat/multi_item_hitl_card.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

QList<JsonObject> itemsOf(const char* json)
{
    QList<JsonObject> items;
    for (const Json& item : Json::parse(json)) {
        items.append(JsonObject(item));
    }
    return items;
}

// The compact form of a JSON text (keys keep their order).
QString compact(const char* json)
{
    return QString::fromStdString(Json::parse(json).dump());
}

struct Sent {
    QString interruptId;
    QString text;
};

QString overlineOf(const MultiItemHitlCard& card)
{
    return card.findChild<StyledTextLabel*>(QStringLiteral("hitl-overline"))->text();
}

void tapItem(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

QStringList postTexts(QWidget* itemCard)
{
    QStringList texts;
    for (QWidget* child : itemCard->findChildren<QWidget*>()) {
        if (child->objectName() == QLatin1String("post-text")) {
            texts.append(child->accessibleName());
        } else if (child->objectName() == QLatin1String("post-divider")) {
            texts.append(QStringLiteral("--"));
        } else if (child->objectName() == QLatin1String("posts-more")) {
            texts.append(static_cast<ClampedTextLabel*>(child)->text());
        }
    }
    return texts;
}

const char* kPostItems = R"([
    {"id":"a","summary":"Three posts","payload":{"posts":[
        {"name":"Ana","handle":"ana","text":"one"},{"name":"Bo","text":"two"},
        {"handle":"cy","text":"three"}],"csvUrl":"review.csv"}},
    {"id":"b","summary":"Two posts","payload":{"posts":[{"text":"four"},{"text":"five"}]}}
])";

} // namespace

class TestMultiItemHitlCard final : public QObject {
    Q_OBJECT

private:
    QList<Sent> m_sent;

    std::unique_ptr<MultiItemHitlCard> cardOf(const char* items, QString header = {},
                                              ArtifactPanelController* panel = nullptr)
    {
        MultiItemHitlCard::Inputs inputs;
        inputs.interruptId = QStringLiteral("int-7");
        inputs.items = itemsOf(items);
        inputs.header = std::move(header);
        inputs.panel = panel;
        inputs.onSubmit = [this](const QString& id, const QString& text) {
            m_sent.append({id, text});
        };
        return std::make_unique<MultiItemHitlCard>(std::move(inputs));
    }

private Q_SLOTS:
    void init() { m_sent.clear(); }

    void approveAllThenDeclineSecond()
    {
        auto card = cardOf(R"([{"id":"x","summary":"Post A"},{"id":"y","summary":"Post B"},
                               {"id":"z","summary":"Post C"}])");
        card->resize(600, 700);
        card->show();
        QCOMPARE(overlineOf(*card), QStringLiteral("APPROVAL NEEDED  ·  3 ITEMS"));
        QVERIFY(!card->submitButton()->isEnabled());
        tapItem(card->findChild<MultiItemDecisionPill*>(QStringLiteral("approve-all")));
        QVERIFY(card->submitButton()->isEnabled());
        tapItem(card->pill(QStringLiteral("y"), QStringLiteral("reject")));
        QVERIFY(card->pill(QStringLiteral("y"), QStringLiteral("reject"))->isSelected());
        QVERIFY(!card->pill(QStringLiteral("y"), QStringLiteral("approve"))->isSelected());
        tapItem(card->submitButton());
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(m_sent[0].interruptId, QStringLiteral("int-7"));
        QCOMPARE(
            m_sent[0].text,
            compact(
                R"({"type":"multi_item_decisions","decisions":{"x":{"decision":"approve"},"y":{"decision":"reject"},"z":{"decision":"approve"}}})"));
    }

    void defaultsAndSingleItem_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("overline");
        QTest::addColumn<bool>("blanket");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("sent");
        QTest::newRow("one undecided item") << R"([{"id":"a"}])"
                                            << "APPROVAL NEEDED  ·  1 ITEM" << false << false << "";
        QTest::newRow("one item with a default")
            << R"([{"id":"a","defaultAction":"approve"}])"
            << "APPROVAL NEEDED  ·  1 ITEM" << false << true
            << R"({"type":"multi_item_decisions","decisions":{"a":{"decision":"approve"}}})";
        QTest::newRow("three approve defaults")
            << R"([{"id":"a","defaultAction":"approve"},{"id":"b","defaultAction":"approve"},
                   {"id":"c","defaultAction":"approve"}])"
            << "APPROVAL NEEDED  ·  3 ITEMS" << true << true
            << R"({"type":"multi_item_decisions","decisions":{"a":{"decision":"approve"},"b":{"decision":"approve"},"c":{"decision":"approve"}}})";
        QTest::newRow("a custom default passes through")
            << R"([{"id":"a","defaultAction":"hold"},{"id":"b","defaultAction":"reject"}])"
            << "APPROVAL NEEDED  ·  2 ITEMS" << true << true
            << R"({"type":"multi_item_decisions","decisions":{"a":{"decision":"hold"},"b":{"decision":"reject"}}})";
        QTest::newRow("items without ids keep their own decisions")
            << R"([{"summary":"first","defaultAction":"approve"},
                   {"summary":"second","defaultAction":"reject"}])"
            << "APPROVAL NEEDED  ·  2 ITEMS" << true << true
            << R"({"type":"multi_item_decisions","decisions":{"0":{"decision":"approve"},"1":{"decision":"reject"}}})";
        QTest::newRow("a repeated id keeps its first place, last default")
            << R"([{"id":"a","defaultAction":"approve"},{"id":"b","defaultAction":"approve"},
                   {"id":"a","defaultAction":"reject"}])"
            << "APPROVAL NEEDED  ·  3 ITEMS" << true << true
            << R"({"type":"multi_item_decisions","decisions":{"a":{"decision":"reject"},"b":{"decision":"approve"}}})";
    }
    void defaultsAndSingleItem()
    {
        QFETCH(QString, items);
        QFETCH(QString, overline);
        QFETCH(bool, blanket);
        QFETCH(bool, enabled);
        QFETCH(QString, sent);
        const QByteArray json = items.toUtf8();
        auto card = cardOf(json.constData());
        card->resize(600, 600);
        card->show();
        QCOMPARE(overlineOf(*card), overline);
        QCOMPARE(card->findChild<MultiItemDecisionPill*>(QStringLiteral("approve-all")) != nullptr,
                 blanket);
        QCOMPARE(card->submitButton()->isEnabled(), enabled);
        tapItem(card->submitButton());
        if (sent.isEmpty()) {
            QVERIFY(m_sent.isEmpty());
        } else {
            QCOMPARE(m_sent.size(), 1);
            QCOMPARE(m_sent[0].text, sent);
        }
    }

    void reworkFeedback()
    {
        auto card = cardOf(R"([{"id":"a"},{"id":"b"}])");
        card->resize(600, 700);
        card->show();
        const QString a = QStringLiteral("a");
        tapItem(card->pill(a, QStringLiteral("rework")));
        ElegantTextField* field = card->feedbackField(a);
        QVERIFY(field->isVisible());
        QVERIFY(!card->feedbackField(QStringLiteral("b"))->isVisible());
        QCOMPARE(field->accessibleName(), QStringLiteral("Rework feedback for item 1"));
        QTest::keyClicks(field->editor(), QStringLiteral("  shorter please "));
        // The feedback stays while another decision is chosen and comes back with Rework.
        tapItem(card->pill(a, QStringLiteral("approve")));
        QVERIFY(!field->isVisible());
        tapItem(card->pill(QStringLiteral("b"), QStringLiteral("rework")));
        QCOMPARE(
            card->decisionText(),
            compact(
                R"({"type":"multi_item_decisions","decisions":{"a":{"decision":"approve"},"b":{"decision":"rework"}}})"));
        tapItem(card->pill(a, QStringLiteral("rework")));
        QVERIFY(field->isVisible());
        QCOMPARE(field->text(), QStringLiteral("  shorter please "));
        QCOMPARE(
            card->decisionText(),
            compact(
                R"({"type":"multi_item_decisions","decisions":{"a":{"decision":"rework","feedback":"shorter please"},"b":{"decision":"rework"}}})"));
        field->setText(QStringLiteral("   "));
        QCOMPARE(
            card->decisionText(),
            compact(
                R"({"type":"multi_item_decisions","decisions":{"a":{"decision":"rework"},"b":{"decision":"rework"}}})"));
    }

    void keyboardDecides()
    {
        auto card = cardOf(R"([{"id":"a","summary":"Only"}])");
        card->resize(600, 400);
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        MultiItemDecisionPill* approve = card->pill(QStringLiteral("a"), QStringLiteral("approve"));
        QCOMPARE(approve->accessibleName(), QStringLiteral("Approve item 1"));
        approve->setFocus(Qt::TabFocusReason);
        QTest::keyClick(approve, Qt::Key_Space);
        QVERIFY(approve->isSelected());
        QCOMPARE(approve->accessibleDescription(), QStringLiteral("Selected"));
        card->submitButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card->submitButton(), Qt::Key_Return);
        QCOMPARE(m_sent.size(), 1);
    }

    void totalActions_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("total");
        QTest::newRow("fractional count truncates") << R"([{"payload":{"count":12.7}}])" << 12;
        QTest::newRow("no count, no posts") << R"([{"payload":{"count":"3"}}])" << 1;
        QTest::newRow("non-map payload") << R"([{"payload":[1,2,3]}])" << 1;
        QTest::newRow("no payload") << R"([{"id":"a"}])" << 1;
        QTest::newRow("posts length, count first")
            << R"([{"payload":{"posts":[{},{},3]}},{"payload":{"count":4,"posts":[{}]}}])" << 7;
    }
    void totalActions()
    {
        QFETCH(QString, items);
        QFETCH(int, total);
        const QByteArray json = items.toUtf8();
        QCOMPARE(MultiItemHitlCard::computeTotalActions(itemsOf(json.constData())), total);
    }

    void csvUrl()
    {
        QCOMPARE(MultiItemHitlCard::findCsvUrl(itemsOf(R"([{"payload":{"csvUrl":""}},
                     {"payload":"x"},{"payload":{"csvUrl":7}},{"payload":{"csvUrl":"b.csv"}},
                     {"payload":{"csvUrl":"c.csv"}}])"))
                     .value_or(QString()),
                 QStringLiteral("b.csv"));
        QVERIFY(!MultiItemHitlCard::findCsvUrl(itemsOf(R"([{"payload":{}}])")));
    }

    void reviewModeFollowsTheWindow()
    {
        auto card = cardOf(kPostItems);
        card->resize(900, 900);
        card->show();
        QVERIFY(card->isReviewMode());
        QVERIFY(card->reviewBanner()->isVisible());
        const auto* review = card->findChild<PaintedPressable*>(QStringLiteral("review-all"));
        QCOMPARE(review->accessibleName(), QStringLiteral("Review all 5 posts"));
        card->toggleExpanded(QStringLiteral("a"));
        card->toggleExpanded(QStringLiteral("b"));
        QWidget* first = card->findChild<QWidget*>(QStringLiteral("item-card-0"));
        QWidget* second = card->findChild<QWidget*>(QStringLiteral("item-card-1"));
        QCOMPARE(postTexts(first),
                 (QStringList{"one", "--", "two", "--", "+ 1 more, see full review above"}));
        QCOMPARE(postTexts(second), (QStringList{"four", "--", "five"}));

        card->resize(700, 900);
        QTRY_VERIFY(!card->isReviewMode());
        QVERIFY(!card->reviewBanner()->isVisible());
        QCOMPARE(postTexts(first), (QStringList{"one", "--", "two", "--", "three"}));
        QVERIFY(card->isExpanded(QStringLiteral("a")));
    }

    void postsFoldByTitle()
    {
        auto card = cardOf(kPostItems);
        card->resize(700, 900);
        card->show();
        QWidget* first = card->findChild<QWidget*>(QStringLiteral("item-card-0"));
        auto* toggle = first->findChild<PaintedPressable*>(QStringLiteral("posts-toggle"));
        QCOMPARE(toggle->accessibleName(), QStringLiteral("3 posts to send"));
        QWidget* body = first->findChild<QWidget*>(QStringLiteral("posts-body"));
        QVERIFY(!body->isVisible());
        tapItem(toggle);
        QVERIFY(body->isVisible());
        QVERIFY(card->isExpanded(QStringLiteral("a")));
        tapItem(toggle);
        QVERIFY(!body->isVisible());
    }

    void detailsLink_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("json");
        QTest::newRow("non-map payload shows its JSON")
            << R"([{"id":"a","payload":[1,"two"]}])" << true << "[\n  1,\n  \"two\"\n]";
        QTest::newRow("markdown detail") << R"([{"id":"a","detail":"**Why** now"}])" << true << "";
        QTest::newRow("blank detail, no payload") << R"([{"id":"a","detail":"  "}])" << false << "";
    }
    void detailsLink()
    {
        QFETCH(QString, items);
        QFETCH(bool, link);
        QFETCH(QString, json);
        const QByteArray data = items.toUtf8();
        auto card = cardOf(data.constData());
        card->resize(600, 600);
        card->show();
        auto* toggle = card->findChild<PaintedPressable*>(QStringLiteral("details-toggle"));
        QCOMPARE(toggle != nullptr, link);
        if (!toggle) {
            return;
        }
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Show details"));
        tapItem(toggle);
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Hide details"));
        QVERIFY(card->findChild<QWidget*>(QStringLiteral("details-body"))->isVisible());
        if (!json.isEmpty()) {
            QCOMPARE(card->findChild<QWidget*>(QStringLiteral("details-json"))->accessibleName(),
                     json);
        }
    }

    void reviewOpens_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("toast");
        QTest::newRow("wide: in the panel") << 1000 << false << "/files/r.csv" << false;
        QTest::newRow("wide, open fails: toast") << 1000 << true << "" << true;
    }
    void reviewOpens()
    {
        QFETCH(int, width);
        QFETCH(bool, fails);
        QFETCH(QString, opened);
        QFETCH(bool, toast);
        // The review file is served by the loopback service.
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("GET", QStringLiteral("/files/r.csv"),
                        FakeService::Reply::bytes("post,decision\none,\n"));
        const QString csvUrl = service.fake.url(QStringLiteral("/files/r.csv")).toString();
        if (!opened.isEmpty()) {
            opened = service.fake.url(opened).toString();
        }
        if (fails) {
            MultiItemHitlCard::setPanelOpenerForTesting(
                [](ArtifactPanelController*, const QString&) -> QCoro::Task<void> {
                    throw std::runtime_error("The file server is offline");
                    co_return;
                });
        }
        ArtifactPanelController panel;
        Json item = Json::parse(R"({"id":"a","payload":{"posts":[{"text":"one"}]}})");
        item["payload"]["csvUrl"] = csvUrl.toStdString();
        const std::string items = Json::array({item}).dump();
        MultiItemHitlCard* card =
            cardOf(items.c_str(), QStringLiteral("Review **these**"), &panel).release();
        const int toastsBefore = int(shownToastTitles().size());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(card, QSize(width, 800)));
        QVERIFY(host);
        QTRY_VERIFY(card->isReviewMode());
        tapItem(card->findChild<PaintedPressable*>(QStringLiteral("review-all")));
        if (toast) {
            QTRY_COMPARE(shownToastTitles().mid(toastsBefore),
                         QStringList{"Could not open the review file"});
            QCOMPARE(ToastLog::entries().last().message,
                     QStringLiteral("The file server is offline"));
        } else {
            QTRY_COMPARE(panel.openArtifact().value_or(QString()), opened);
            QCOMPARE(int(shownToastTitles().size()), toastsBefore);
        }
        MultiItemHitlCard::setPanelOpenerForTesting({});
    }

    void narrowOpensOutside()
    {
        QStringList launched;
        ChatLinkEnvironment::current().launch = [&launched](const QUrl& url) {
            launched.append(url.toString());
            return true;
        };
        ArtifactPanelController panel;
        auto card = cardOf(R"([{"id":"a"}])", {}, &panel);
        card->resize(600, 400);
        card->show();
        card->openCsvInPanel(QStringLiteral("https:") + QStringLiteral("//f.example.com/r.csv"));
        card->openCsvInPanel(QStringLiteral("file:") + QStringLiteral("///etc/passwd"));
        ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults();
        QCOMPARE(launched, QStringList{QStringLiteral("https:") + "//f.example.com/r.csv"});
        QVERIFY(!panel.hasOpenArtifact());
    }
};

KELD_TEST(TestMultiItemHitlCard);
#include "tst_multi_item_hitl_card.moc"
