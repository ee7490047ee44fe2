#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "support/gallery_support.h"
#include "support/screenshot.h"

#include "models/message.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "widgets/chat/multi_item_hitl_card.h"
#include "widgets/chat/resolved_interrupt_bar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

using Json = nlohmann::ordered_json;

namespace {

QString at()
{
    return QDateTime(QDate(2026, 3, 5), QTime(15, 7), Qt::LocalTime).toUTC().toString(Qt::ISODate);
}

ResolvedInterruptBar* bar(Json metadata, const QString& content, bool open,
                          const QString& status = QStringLiteral("RESOLVED"))
{
    Message::Fields fields;
    fields.id = QStringLiteral("m");
    fields.content = content;
    fields.messageType = QStringLiteral("interrupt");
    fields.metadata = JsonObject(metadata);
    auto* shown = new ResolvedInterruptBar(Message(fields), status);
    shown->setExpanded(open, false);
    return shown;
}

QWidget* barsColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const std::string when = at().toStdString();
    layout->addWidget(Gallery::caption(QStringLiteral("Folded")));
    layout->addWidget(bar({{"resolutionKind", "approved"}}, QString(), false));
    layout->addWidget(bar({{"resolutionKind", "superseded"}}, QString(), false));
    layout->addWidget(bar({{"resolutionKind", "blocked"}}, QString(), false));
    layout->addWidget(Gallery::caption(QStringLiteral("Unfolded")));
    layout->addWidget(
        bar({{"resolutionKind", "declined"}, {"resolvedBy", "Ana Ruiz"}, {"resolvedAt", when}},
            QStringLiteral("I'd like to send the spring newsletter to all 1,240 "
                           "subscribers tomorrow at 9:00."),
            true));
    layout->addWidget(bar(Json::parse(R"({"payloadKind":"question-card-v1",
        "resolutionKind":"answered","resolvedBy":"You","resolutionPayload":{
        "selectedValues":["wk","ig"],"freeText":"  keep it short  ","confirmed":true},
        "payload":{"question":"Where?","kind":"multi_select","options":[
        {"value":"wk","label":"Weekly email"},{"value":"ig","label":"Instagram"}]}})"),
                          QString(), true));
    Json goals = Json::parse(R"({"payloadKind":"goal-proposal-v1","resolutionKind":"approved",
        "resolvedBy":"You","resolvedEntityNames":["Grow weekday lunch covers","Hire a sous chef"]})");
    goals["resolvedAt"] = when;
    layout->addWidget(bar(goals, QStringLiteral("Created two goals."), true));
    layout->addWidget(bar(Json::parse(R"({"payloadKind":"story-project-proposal-v1",
        "resolutionKind":"finalized","resolvedEntityNames":["The Lighthouse Keeper"],
        "resolvedEntityIds":["p1"]})"),
                          QString(), true));
    layout->addWidget(bar(Json::parse(R"({"payloadKind":"strategy-draft-v2",
        "resolutionKind":"refining","resolutionPayload":{"refinementNote":"More weekend focus"}})"),
                          QString(), true));
    layout->addWidget(bar({{"resolutionKind", "expired"}, {"resolvedBy", "system"}},
                          QStringLiteral("⏰ This request expired."), true,
                          QStringLiteral("EXPIRED")));
    layout->addStretch(1);
    return column;
}

MultiItemHitlCard* multiCard(QWidget* parent)
{
    MultiItemHitlCard::Inputs inputs;
    inputs.interruptId = QStringLiteral("i1");
    inputs.header = QStringLiteral("Your **Weekend brunch** rule wants to post these updates.");
    inputs.mandateContext = JsonObject(Json{{"name", "Weekend brunch"}});
    const Json items = Json::parse(R"([
        {"id":"a","summary":"Post the brunch menu to the neighbourhood groups",
         "defaultAction":"approve","payload":{"count":4,"csvUrl":"review.csv","posts":[
           {"name":"Corner Kitchen","handle":"cornerkitchen","text":"Brunch is back this Saturday: shakshuka, sourdough waffles and the famous cardamom buns."},
           {"name":"Corner Kitchen","handle":"cornerkitchen","text":"Book a table for two before Friday and the coffee is on us."},
           {"name":"Corner Kitchen","handle":"ck_events","text":"Live jazz from 11."},
           {"name":"Corner Kitchen","handle":"ck_events","text":"Kids eat free."}]}},
        {"id":"b","summary":"Raise the weekend ad budget","payload":{"budget":120,"currency":"EUR","days":["Sat","Sun"]}},
        {"id":"c","summary":"Reply to the two newest reviews","detail":"Both reviews mention **slow service** on Sunday. The replies apologise and invite them back."}
    ])");
    for (const Json& item : items) {
        inputs.items.append(JsonObject(item));
    }
    auto* card = new MultiItemHitlCard(std::move(inputs), parent);
    card->toggleExpanded(QStringLiteral("a"));
    card->toggleExpanded(QStringLiteral("b"));
    card->setDecision(QStringLiteral("b"), QStringLiteral("rework"));
    card->feedbackField(QStringLiteral("b"))->setText(QStringLiteral("Cap it at 80 a day"));
    return card;
}

} // namespace

// One sample on the page background in a look, written as "<name>_<look>.png".
bool shoot(const QString& name, bool dark, double zoom, QSize size,
           const std::function<QWidget*(QWidget* page)>& sample)
{
    auto page = std::make_unique<Gallery::Backdrop>();
    Gallery::applyLook(page.get(), dark, zoom);
    auto* layout = new QHBoxLayout(page.get());
    layout->setContentsMargins(28, 24, 28, 24);
    layout->addWidget(sample(page.get()), 0, Qt::AlignTop);
    layout->addStretch(1);
    if (!SettleWait::finished(page.get())) {
        return false;
    }
    return !Screenshot::save(page.get(), name + QLatin1Char('_') + Gallery::tag(dark, zoom),
                             QSize(int(size.width() * zoom), int(size.height() * zoom)),
                             Gallery::folder())
                .isEmpty();
}

class TestResolvedAndMultiItemGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bars_data() { Gallery::addLookRows(); }
    void bars()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        QVERIFY(
            shoot(QStringLiteral("resolved_bars"), dark, zoom, QSize(900, 1000), [zoom](QWidget*) {
                QWidget* column = barsColumn();
                column->setFixedWidth(int(520 * zoom));
                return column;
            }));
    }

    void multiItem_data() { Gallery::addLookRows(); }
    void multiItem()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        QVERIFY(shoot(QStringLiteral("multi_item_card"), dark, zoom, QSize(1000, 1250),
                      [zoom](QWidget* page) {
                          MultiItemHitlCard* card = multiCard(page);
                          card->setFixedWidth(int(640 * zoom));
                          return card;
                      }));
    }
};

KELD_TEST(TestResolvedAndMultiItemGallery);
#include "tst_resolved_and_multi_item_gallery.moc"
