#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "models/home_widget.h"
#include "state/dashboard/home_card_requests.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/strip_palette.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "widgets/dashboard/briefing_view.h"
#include "widgets/home_v2/action_queue_card.h"
#include "widgets/home_v2/recipient_ask.h"
#include "widgets/home_v2/widget_tile.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {
namespace HomeQueueGallery {

HomeWidget card(const char* id, const char* title, char32_t icon, quint32 color,
                ordered_json metadata, const char* subtitle = nullptr)
{
    HomeWidget::Fields fields;
    fields.id = QString::fromLatin1(id);
    fields.title = QString::fromUtf8(title);
    fields.icon = icon;
    fields.color = color;
    if (subtitle) {
        fields.subtitle = QString::fromUtf8(subtitle);
    }
    fields.metadata = std::make_shared<const ordered_json>(std::move(metadata));
    return HomeWidget(std::move(fields));
}

ordered_json rows(std::initializer_list<std::pair<const char*, const char*>> items)
{
    ordered_json list = ordered_json::array();
    int i = 0;
    for (const auto& [title, subtitle] : items) {
        ordered_json row{{"id", "r" + std::to_string(++i)}, {"title", title}};
        if (subtitle) {
            row["subtitle"] = subtitle;
        }
        list.push_back(row);
    }
    return list;
}

ordered_json queueItems()
{
    return {
        {{"id", "pa-1"},
         {"source", "Priya Shah"},
         {"phase", "options"},
         {"situation", "Invoice 114 is 12 days overdue"},
         {"options",
          {{{"channel", "email"}, {"artifactKind", "email"}, {"label", "Email"}},
           {{"channel", "whatsapp"}, {"artifactKind", "message"}, {"label", "WhatsApp"}},
           {{"channel", "voice"}, {"artifactKind", "call_note"}, {"label", "Call"}}}}},
        {{"id", "pa-2"},
         {"source", "Rahul Mehta"},
         {"phase", "drafted"},
         {"situation", "Confirm Saturday's catering order"},
         {"chosenChannel", "email"},
         {"options", {{{"channel", "email"}, {"artifactKind", "email"}, {"label", "Email"}}}},
         {"draftSubject", "Saturday catering: 40 covers"},
         {"draft", "Hi Rahul, confirming 40 covers for Saturday at 7 pm. Anything to change?"},
         {"recipientName", "Rahul Mehta"},
         {"recipientEmail", "rahul@mehta.in"}},
        {{"id", "pa-3"},
         {"source", "Leena Rao"},
         {"phase", "drafted"},
         {"situation", "Send Leena the revised quote"},
         {"chosenChannel", "email"},
         {"options", {{{"channel", "email"}, {"artifactKind", "email"}, {"label", "Email"}}}},
         {"draft", "Hi Leena, here is the revised quote we discussed."},
         {"recipientName", "Leena Rao"},
         {"recipientContactId", "ct-3"},
         {"recipientSuggestions",
          {{{"source", "microsoft"}, {"label", "Outlook"}, {"email", "leena@raodesigns.in"}},
           {{"source", "vendor"}, {"label", "Invoices"}, {"email", "accounts@raodesigns.in"}}}}},
    };
}

QList<HomeWidget> briefingCards()
{
    ordered_json goalRows = ordered_json::array();
    goalRows.push_back({{"id", "g1"},
                        {"title", "Reach ₹12L monthly revenue"},
                        {"meta", {{"status", "on_pace"}, {"horizonEnd", "2027-01-31T00:00:00Z"}}}});
    goalRows.push_back(
        {{"id", "g2"},
         {"title", "200 five-star reviews"},
         {"meta", {{"status", "off_pace"}, {"horizonEnd", "2026-12-18T08:00:00Z"}}}});
    ordered_json achieved{{"status", "achieved"}};
    goalRows.push_back({{"id", "g3"}, {"title", "Open the Baner kitchen"}, {"meta", achieved}});
    ordered_json goals{{"previewItems", goalRows}};
    return QList<HomeWidget>{
        card("cash_position", "Cash position", 0, StripPalette::colorAt(5).rgba(),
             {{"area", "money"},
              {"previewItems",
               rows({{"Payroll on Friday needs ₹4.2L", "Balance ₹3.1L after pending bills"}})},
              {"analysis",
               {{"headline", "Cash runs short two days before payroll."},
                {"bullets",
                 {"Three invoices worth ₹2.6L are overdue", "Card settlements land Monday"}}}},
              {"suggestedActions",
               {{{"title", "Chase the three overdue invoices today"},
                 {"tone", "critical"},
                 {"description",
                  "I drafted reminders to Priya, Rahul and Leena; send them before noon."},
                 {"actionLabel", "Review reminders"},
                 {"route", "/pending-actions"}},
                {{"title", "Move payroll"},
                 {"tone", "warning"},
                 {"actionLabel", "Plan payroll"},
                 {"route", "/cash"}}}}},
             "Cash and receivables"),
        card("messaging_queue", "Messages", 0, StripPalette::colorAt(9).rgba(),
             {{"area", "customers"}, {"actionQueue", {{"items", queueItems()}}}}),
        card("news_watch", "Stories to watch", 0, StripPalette::colorAt(6).rgba(),
             {{"area", "market_watch"},
              {"supportedSizes", {"medium"}},
              {"previewItems", rows({{"Rival chain opens two stores in Pune", "Economic Times"},
                                     {"Thread on delivery delays is trending", "412 reposts"}})}}),
        card("marketing_signal", "Marketing Signal", 0, StripPalette::colorAt(11).rgba(),
             {{"area", "marketing"},
              {"previewItems", rows({{"Reel of the tasting menu", nullptr}})},
              {"analysis",
               {{"headline", "Instagram carries the week: reach doubled since Monday."}}}}),
        card("tasks", "Tasks", 0, StripPalette::colorAt(2).rgba(),
             {{"previewItems", rows({{"Renew the FSSAI licence", "Due tomorrow"},
                                     {"Book the deep clean", nullptr}})}}),
        card("goals", "Goals", 0, StripPalette::colorAt(8).rgba(), goals),
    };
}

// The page: a column of captioned samples on the page background.
struct Page {
    std::unique_ptr<QWidget> root;
    QVBoxLayout* column = nullptr;
    explicit Page(bool dark)
        : root(std::make_unique<Gallery::Backdrop>())
    {
        Gallery::applyLook(root.get(), dark, 1.0);
        column = new QVBoxLayout(root.get());
        column->setContentsMargins(32, 24, 32, 24);
        column->setSpacing(10);
    }
    void add(const QString& caption, QWidget* widget)
    {
        column->addWidget(Gallery::caption(caption));
        column->addWidget(widget);
        column->addSpacing(12);
    }
    QString save(const QString& name, QSize size)
    {
        column->addStretch(1);
        root->resize(size);
        root->show();
        QCoreApplication::processEvents();
        return Gallery::save(root.get(), name, size);
    }
};

} // namespace HomeQueueGallery
} // namespace

class TestGalleryHomeQueue final : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServiceHost> m_service;

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init()
    {
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
    }
    void cleanup() { m_service.reset(); }

    void looks_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void briefing_data() { looks_data(); }
    void briefing()
    {
        QFETCH(bool, dark);
        using namespace HomeQueueGallery;
        m_service->fake.on(
            "GET", QStringLiteral("/memory/activity-report"),
            Reply::json(
                {{"data",
                  {{"status", "ready"},
                   {"scope", "module"},
                   {"title", "Yesterday in the news"},
                   {"content", "\u2022 Two rival openings in Pune\n\u2022 Delivery delays trended "
                               "for 3 hours\n\u2022 Food with Ravi reviewed the new menu"},
                   {"generatedAt", "2026-12-17T03:00:00Z"}}}}));
        const QList<HomeWidget> cards = briefingCards();
        DashboardBriefingView::Params params;
        params.requests = HomeCardRequests::overServices();
        params.cards = cards;
        params.onOpenRoute = [](const QString&) {};
        params.buildTile = [](const HomeWidget& c) {
            WidgetTile::Params p;
            p.card = c;
            p.size = WidgetTileSize::medium;
            return new WidgetTile(p);
        };
        auto* root = new Gallery::Backdrop;
        Gallery::applyLook(root, dark, 1.0);
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new DashboardBriefingView(params);
        layout->addWidget(view);
        root->resize(960, 1500);
        root->show();
        view->toggleExpanded(QStringLiteral("news_watch"));
        QVERIFY(view->expandedView());
        view->expandedView()->select(BriefingTimeWindow::yesterday);
        QTRY_COMPARE_WITH_TIMEOUT(view->expandedView()->loadStatus(BriefingTimeWindow::yesterday),
                                  std::optional(PeriodReportCard::Status::loaded), 5000);
        QCoreApplication::processEvents();
        QVERIFY(QFileInfo(Gallery::save(root,
                                        QStringLiteral("home_briefing_") + Gallery::tag(dark, 1.0),
                                        root->size()))
                    .size() > 0);
        view->expandedView()->select(BriefingTimeWindow::today);
        view->toggleExpanded(QStringLiteral("messaging_queue"));
        QCoreApplication::processEvents();
        QVERIFY(QFileInfo(
                    Gallery::save(root,
                                  QStringLiteral("home_briefing_queue_") + Gallery::tag(dark, 1.0),
                                  root->size()))
                    .size() > 0);
        delete root;
    }

    void queueCard_data() { looks_data(); }
    void queueCard()
    {
        QFETCH(bool, dark);
        using namespace HomeQueueGallery;
        m_service->fake.on("POST", QStringLiteral("/pending-actions/pa-1/compose"),
                           Reply::json({{"error", "whatsapp_unavailable"},
                                        {"reason", "WhatsApp isn't connected for this number."},
                                        {"fallbackChannel", "email"}},
                                       422));
        Page page(dark);
        const QColor accent(0xD9, 0x75, 0x48);
        auto* options = new ActionQueueCard(ActionQueue::fromJson({{"items", {queueItems()[0]}}}),
                                            accent, {}, HomeCardRequests::overServices());
        page.add(QStringLiteral("Options phase: channel choice and Put off"), options);
        auto* failed = new ActionQueueCard(ActionQueue::fromJson({{"items", {queueItems()[0]}}}),
                                           accent, {}, HomeCardRequests::overServices());
        page.add(QStringLiteral("Options phase: WhatsApp refused, email suggested"), failed);
        bool done = false;
        auto pick = [](ActionQueueCard* card, bool& done) -> QCoro::Task<void> {
            const ActionItem item = card->visibleItems().first();
            QCoro::Task<void> compose = card->pickOption(item, item.fields().options->at(1));
            co_await std::move(compose);
            done = true;
        }(failed, done);
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        auto* drafted = new ActionQueueCard(ActionQueue::fromJson({{"items", {queueItems()[1]}}}),
                                            accent, {}, HomeCardRequests::overServices());
        drafted->toggleExpand(QStringLiteral("pa-2"));
        page.add(QStringLiteral("Drafted phase, open"), drafted);
        auto* legacy = new ActionQueueCard(
            ActionQueue::fromJson({{"items",
                                    {{{"id", "l1"},
                                      {"source", "Google review · Anita"},
                                      {"context", "Loved the biryani, slow service"},
                                      {"draft", "Thank you Anita! We're fixing the wait times."},
                                      {"payload", {{"vip", true}}}},
                                     {{"id", "l2"},
                                      {"source", "Instagram · @foodie.pune"},
                                      {"contextStatus", "coldStart"},
                                      {"draft", "Welcome!"}}}},
                                   {"bulkOperators",
                                    {{{"id", "b1"},
                                      {"label", "Send replies with full context"},
                                      {"appliesTo", "sufficient-context"}}}}}),
            accent, {}, HomeCardRequests::overServices());
        legacy->toggleExpand(QStringLiteral("l1"));
        page.add(QStringLiteral("Approval rows with a bulk link"), legacy);
        auto* passed = new ActionQueueCard(
            ActionQueue::fromJson(
                {{"items", ordered_json::array()}, {"suppressed", {{"pendingActionId", "pa-7"}}}}),
            accent, {}, HomeCardRequests::overServices());
        page.add(QStringLiteral("Passed on"), passed);
        QVERIFY(QFileInfo(page.save(QStringLiteral("home_queue_card_") + Gallery::tag(dark, 1.0),
                                    QSize(640, 1500)))
                    .size() > 0);
    }

    void recipientForm_data() { looks_data(); }
    void recipientForm()
    {
        QFETCH(bool, dark);
        using namespace HomeQueueGallery;
        Page page(dark);
        const QColor accent(0xD9, 0x75, 0x48);
        auto* missing = new ActionQueueCard(ActionQueue::fromJson({{"items", {queueItems()[2]}}}),
                                            accent, {}, HomeCardRequests::overServices());
        missing->toggleExpand(QStringLiteral("pa-3"));
        page.add(QStringLiteral("Drafted, the e-mail address missing"), missing);
        RecipientAsk::Inputs inputs;
        inputs.kind = QStringLiteral("phone");
        inputs.contactName = QStringLiteral("Rahul Mehta");
        auto* phone = new RecipientAsk(inputs);
        phone->field()->setText(QStringLiteral("12345"));
        Q_EMIT phone->field()->textEdited(phone->field()->text());
        phone->setErrorText(QStringLiteral("Could not save — try again?"));
        page.add(QStringLiteral("Phone asked, an entry that cannot be dialled, a failed save"),
                 phone);
        QVERIFY(
            QFileInfo(page.save(QStringLiteral("home_recipient_form_") + Gallery::tag(dark, 1.0),
                                QSize(640, 900)))
                .size() > 0);
    }
};

KELD_TEST(TestGalleryHomeQueue);
#include "tst_gallery_home_queue.moc"
