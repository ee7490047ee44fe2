#include "support/await_task.h"
#include "support/danger_paint.h"
#include "support/dialog_wait.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/painted_ink.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/memory/memory_page.h"
#include "pages/notes/note_detail_page.h"
#include "pages/notes/notes_page.h"
#include "pages/updates/notifications_page.h"
#include "pages/updates/update_detail_page.h"
#include "pages/updates/updates_page.h"
#include "services/platform/notification_service.h"
#include "services/rest/knowledge/memory_api.h"
#include "state/active_screen_context.h"
#include "state/notes/notes_controllers.h"
#include "state/router_state.h"
#include "state/theme_provider.h"
#include "theme/app_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/update_thumbnail.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/remote_image_view.h"
#include "theme/zoom_scope.h"

#include <QApplication>
#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

using nlohmann::ordered_json;
using namespace Qt::Literals::StringLiterals;

namespace UpdatesPagesTest {

ordered_json item(const std::string& id, const std::string& title, const std::string& type,
                  const std::string& story)
{
    return {{"id", id},
            {"title", title},
            {"story", story},
            {"contentType", type},
            {"source", "Harbour Gazette"},
            {"url", "https://example.com/" + id},
            {"relevanceScore", 8.4},
            {"relevanceReason", "Your opponent is named."},
            {"publishedAt", "2026-12-19T08:30:00Z"}};
}

ordered_json storyUpdate(int siblings, const std::string& story)
{
    ordered_json update = item("up-1", "Council moves the budget vote to Thursday", "news", story);
    update["developmentCard"] = {
        {"principalSummary", "The vote moved; your housing motion is now first."},
        {"smartBrevitySummary", "Budget vote moved to Thursday."},
        {"suggestedPrompts", {"Draft a statement on the housing motion"}}};
    ordered_json list = ordered_json::array();
    for (int i = 0; i < siblings; ++i) {
        list.push_back({{"id", "s" + std::to_string(i)},
                        {"title", "Council agenda update " + std::to_string(i + 1)},
                        {"contentType", "news"},
                        {"publishedAt", "2026-12-1" + std::to_string(i % 9) + "T09:00:00Z"}});
    }
    update["siblings"] = list;
    update["siblingCount"] = siblings;
    update["developmentCount"] = siblings + 1;
    return update;
}

QStringList texts(QWidget* root)
{
    QStringList out;
    for (auto* label : root->findChildren<StyledTextLabel*>()) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    for (auto* button : root->findChildren<TextActionButton*>()) {
        if (button->isVisibleTo(root)) {
            out.append(button->accessibleName());
        }
    }
    return out;
}

// The notes pages' bar buttons shown in `root`, as "object name|accessible name|tooltip".
QStringList noteBarButtons(QWidget* root)
{
    QStringList out;
    for (auto* button : root->findChildren<TopBarIconButton*>()) {
        if (button->objectName().startsWith(u"note") && button->isVisibleTo(root)) {
            out.append(button->objectName() + u'|' + button->accessibleName() + u'|' +
                       button->toolTip());
        }
    }
    return out;
}

// Presses the shown button of that name: a bar built anew leaves the old one hidden until the
// event loop deletes it.
void clickShownButton(QWidget* root, const QString& name)
{
    for (auto* button : root->findChildren<TopBarIconButton*>(name)) {
        if (button->isVisibleTo(root)) {
            button->click();
            return;
        }
    }
    QFAIL("no such button shown");
}

QCoro::Task<bool> declinedNotesDelete()
{
    co_return false;
}

} // namespace UpdatesPagesTest

// The updates, notifications, notes and memory screens against the fake service: what the
// detail pages show, the feedback row, and a gallery of the screens in light and dark.
class TestUpdatesPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // An id the service does not know: "Update unavailable" with its reason, and no snapshot.
    void unknownUpdate()
    {
        m_fixture.fake().on("GET", u"/content/item/gone"_s,
                            FakeService::Reply::json({{"message", "not found"}}, 404));
        ActiveScreenContext context;
        RouterState state;
        state.path = u"/updates/gone"_s;
        UpdateDetailByIdPage page(
            state,
            {std::make_unique<UpdateByIdController>(u"gone"_s),
             [](const SocialUpdate& update) {
                 return new UpdateDetailPage(
                     update, {std::make_unique<OffTargetFeedbackController>(
                                 NoteService(), [] { return std::optional<QString>(); })});
             }},
            [&context] { return &context; });
        page.resize(900, 700);
        page.show();
        QTRY_VERIFY(!page.controller().isLoading());
        QTRY_VERIFY(
            UpdatesPagesTest::texts(&page).contains(u"This update is no longer available."_s));
        QVERIFY(!page.screenContext().buildSnapshot().has_value());
    }

    // A feed of three pages of 30: only the rows near the view are built; scrolling to the end
    // asks for the next page once, shows the ring while it runs, and appends its rows after the
    // ones already shown.
    void feedAppendsAPageNearItsEnd()
    {
        using namespace UpdatesPagesTest;
        m_fixture.fake().on(
            "GET", u"/content/all"_s, [](const FakeService::RecordedRequest& request) {
                const int page = request.query.queryItemValue(u"page"_s).toInt();
                ordered_json items = ordered_json::array();
                for (int i = 0; i < 30; ++i) {
                    const std::string id = "up-" + std::to_string(page * 30 + i);
                    items.push_back(item(id, "Update " + id, "news", "A story."));
                }
                return FakeService::Reply::json({{"data", items}, {"hasNextPage", page < 2}});
            });
        UpdatesPage page({.controller = std::make_unique<UpdatesFeedController>()});
        page.resize(900, 700);
        page.show();
        QTRY_VERIFY(page.list() != nullptr);
        QTRY_COMPARE(page.list()->rowCount(), 30);
        page.list()->layoutNow();
        QVERIFY(page.list()->builtRowCount() < 30);
        page.list()->scrollToOffset(page.list()->maxScrollExtent());
        QTRY_COMPARE(page.controller().updates().size(), 60);
        QTRY_COMPARE(page.list()->rowCount(), 60);
        QCOMPARE(m_fixture.fake().requestsTo("GET", u"/content/all"_s).size(), 2);
        QCOMPARE(m_fixture.fake()
                     .requestsTo("GET", u"/content/all"_s)
                     .last()
                     .query.queryItemValue(u"page"_s),
                 u"1"_s);
        QCOMPARE(page.controller().updates().at(30).id(), u"up-30"_s);
    }

    // A picture once loaded is kept: a thumbnail built again for the same address (a row the
    // feed rebuilt as it scrolled back) shows it at once and asks for nothing; a failed one is
    // asked for again.
    void thumbnailsKeepWhatTheyLoaded()
    {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/pictures/kept.png"_s, FakeService::Reply::bytes(png, 200, "image/png"));
        fake.on("GET", u"/pictures/gone.png"_s, FakeService::Reply::empty(404));
        const QString kept = fake.baseUrl() + u"/pictures/kept.png"_s;
        const QString gone = fake.baseUrl() + u"/pictures/gone.png"_s;
        {
            UpdateThumbnail first(kept, false);
            QTRY_COMPARE(first.phase(), UpdateThumbnail::Phase::shown);
        }
        UpdateThumbnail again(kept, false);
        QCOMPARE(again.phase(), UpdateThumbnail::Phase::shown);
        QCOMPARE(fake.requestsTo("GET", u"/pictures/kept.png"_s).size(), 1);
        {
            UpdateThumbnail failing(gone, false);
            QTRY_COMPARE(failing.phase(), UpdateThumbnail::Phase::failed);
        }
        UpdateThumbnail retried(gone, false);
        QCOMPARE(retried.phase(), UpdateThumbnail::Phase::loading);
        QTRY_COMPARE(retried.phase(), UpdateThumbnail::Phase::failed);
        QCOMPARE(fake.requestsTo("GET", u"/pictures/gone.png"_s).size(), 2);
    }

    // A post's picture that loaded is given again without a request when its row is built
    // again; one that failed is asked for again.
    void remotePicturesAreFetchedOnce()
    {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkMagenta);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/posts/kept.png"_s, FakeService::Reply::bytes(png, 200, "image/png"));
        fake.on("GET", u"/posts/gone.png"_s, FakeService::Reply::empty(404));
        for (int round = 0; round < 2; ++round) {
            RemoteImageView kept(fake.baseUrl() + u"/posts/kept.png"_s, 8, true, false);
            QTRY_VERIFY(kept.hasImage());
            RemoteImageView gone(fake.baseUrl() + u"/posts/gone.png"_s, 8, true, false);
            QTRY_VERIFY(gone.hasFailed());
        }
        QCOMPARE(fake.requestsTo("GET", u"/posts/kept.png"_s).size(), 1);
        QCOMPARE(fake.requestsTo("GET", u"/posts/gone.png"_s).size(), 2);
    }

    // Two notifications sit at the top of the inbox, not in the middle of the page: the list
    // reaches down to the page's bottom edge.
    void inboxStartsAtTheTop()
    {
        m_fixture.fake().on(
            "GET", u"/push-notification"_s,
            FakeService::Reply::json(ordered_json::array(
                {{{"id", "n1"}, {"title", "First"}, {"body", "One"}, {"read", false}},
                 {{"id", "n2"}, {"title", "Second"}, {"body", "Two"}, {"read", true}}})));
        NotificationService notifications;
        NotificationsPage page({std::make_unique<NotificationsController>(
            NotificationsController::Inputs{&notifications, [] { return true; }})});
        page.resize(900, 700);
        page.show();
        QWidget* list = nullptr;
        QTRY_VERIFY((list = page.findChild<QWidget*>(u"notificationsList"_s)) != nullptr);
        QTRY_COMPARE(page.findChildren<QWidget*>(u"notificationRow"_s).size(), 2);
        QApplication::processEvents();
        const QRect shown(list->mapTo(&page, QPoint(0, 0)), list->size());
        QVERIFY2(page.height() - shown.bottom() < 40,
                 qPrintable(u"list ends at %1 of %2"_s.arg(shown.bottom()).arg(page.height())));
        const QWidget* first = page.findChildren<QWidget*>(u"notificationRow"_s).first();
        QCOMPARE(first->mapTo(list, QPoint(0, 0)).y(), 0);
    }

    // The update's own picture spans the page's width, 240 high, and a picture that fails to
    // load takes no space: what follows it sits where it would without a picture.
    void detailPictureTakesNoSpaceWhenItFails()
    {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/pictures/detail.png"_s, FakeService::Reply::bytes(png, 200, "image/png"));
        fake.on("GET", u"/pictures/missing.png"_s, FakeService::Reply::empty(404));
        const auto saidTop = [](const std::optional<QString>& image, bool expectShown) -> int {
            ordered_json json = UpdatesPagesTest::storyUpdate(0, "What was said on the radio.");
            if (image) {
                json["imageUrl"] = image->toStdString();
            }
            UpdateDetailPage::Environment environment;
            environment.feedback = std::make_unique<OffTargetFeedbackController>(
                NoteService(), [] { return std::optional<QString>(u"me"_s); });
            UpdateDetailPage page(SocialUpdate::fromJson(json), std::move(environment));
            page.resize(900, 1400);
            page.show();
            if (image) {
                auto* shown = page.findChild<UpdateThumbnail*>(u"updatePicture"_s);
                if (!shown) {
                    return -1;
                }
                const auto settled = [shown] {
                    return shown->phase() != UpdateThumbnail::Phase::loading;
                };
                if (!QTest::qWaitFor(settled, 3000)) {
                    return -2;
                }
                QApplication::processEvents();
                if (shown->isVisible() != expectShown) {
                    return -3;
                }
                if (expectShown && shown->height() != 240) {
                    return -4;
                }
            }
            QWidget* said = page.findChild<QWidget*>(u"updateSaid"_s);
            return said ? said->mapTo(&page, QPoint(0, 0)).y() : -5;
        };
        const int without = saidTop(std::nullopt, false);
        QVERIFY(without > 0);
        QCOMPARE(saidTop(fake.baseUrl() + u"/pictures/missing.png"_s, false), without);
        QCOMPARE(saidTop(fake.baseUrl() + u"/pictures/detail.png"_s, true), without + 240 + 16);
    }

    // While a save runs, Save is disabled and a 16-pixel ring takes its label's place (no "…");
    // a failed save brings the label back with the sheet's error.
    void ruleSheetSaveShowsItsRing()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "PUT", u"/notes/r1"_s,
            FakeService::Reply::json({{"m", 1}}, 500).withDelay(std::chrono::milliseconds(400)));
        MemoryNote::Fields rule;
        rule.id = u"r1"_s;
        rule.title = u"Mornings"_s;
        rule.content = u"Never schedule meetings before 11am."_s;
        PlaybookRuleSheet sheet({.controller = std::make_unique<PlaybookRuleController>(
                                     MemoryApi::instance(), MemoryNote(rule)),
                                 .close = [](bool) {}});
        sheet.resize(600, 500);
        sheet.show();
        auto* save = sheet.findChild<QAbstractButton*>(u"ruleSave"_s);
        QVERIFY(save);
        const int idleWidth = save->width();
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(sheet.controller().isBusy());
        auto* ring = save->findChild<QWidget*>(u"buttonBusyRing"_s);
        QVERIFY(ring);
        QTRY_VERIFY(ring->isVisible());
        QCOMPARE(ring->size(), QSize(16, 16));
        QVERIFY(save->text().isEmpty());
        QVERIFY(!save->isEnabled());
        QCOMPARE(save->width(), idleWidth);
        QTRY_VERIFY(!sheet.controller().isBusy());
        QCOMPARE(save->text(), u"Save"_s);
        QVERIFY(!ring->isVisible());
        QVERIFY(save->isEnabled());
    }

    // "Forget" asks first, with Cancel in the focus (Enter keeps the rule) and "Forget it" in
    // the danger colour; only that sends the removal.
    void ruleForgetAsksInRed()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("DELETE", u"/notes/r1"_s, FakeService::Reply::json({{"status", "success"}}));
        MemoryNote::Fields rule;
        rule.id = u"r1"_s;
        rule.title = u"Mornings"_s;
        rule.content = u"Never schedule meetings before 11am."_s;
        int closed = 0;
        auto* sheet = new PlaybookRuleSheet({.controller = std::make_unique<PlaybookRuleController>(
                                                 MemoryApi::instance(), MemoryNote(rule)),
                                             .close = [&closed](bool) { ++closed; }});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(sheet, QSize(800, 700)));
        QVERIFY(host);
        auto* forget = sheet->findChild<QWidget*>(u"ruleForget"_s);
        QVERIFY(forget);
        QTest::mouseClick(forget, Qt::LeftButton);
        ElegantDialogSurface* dialog = waitForShownDialog(host.get());
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isSettled());
        QCOMPARE(QApplication::focusWidget(), dialog->findChild<QWidget*>(u"dialogCancel"_s));
        auto* confirm = dialog->findChild<QWidget*>(u"dialogConfirm"_s);
        QVERIFY(confirm);
        QVERIFY(paintsDanger(confirm));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        QCOMPARE(fake.count("DELETE", u"/notes/r1"_s), 0);

        QTest::mouseClick(forget, Qt::LeftButton);
        dialog = waitForShownDialog(host.get());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QWidget*>(u"dialogConfirm"_s), Qt::LeftButton);
        QTRY_COMPARE(fake.count("DELETE", u"/notes/r1"_s), 1);
        QTRY_COMPARE(closed, 1);
    }

    // The current version of a rule carries a solid neutral "Current" chip before its span; the
    // span itself says only the dates; an earlier version has no chip.
    void historyMarksTheCurrentVersionWithAChip()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/memory/recall"_s,
                FakeService::Reply::json(
                    {{"data",
                      {{"chain",
                        {{{"title", "Mornings"}, {"content", "Before 11am."}, {"current", true}},
                         {{"title", "Mornings"},
                          {"content", "Before 10am."},
                          {"validFrom", "2026-11-20T10:00:00Z"},
                          {"validUntil", "2026-12-03T10:00:00Z"}}}}}}}));
        MemoryHistorySheet sheet(
            std::make_unique<MemoryHistoryController>(MemoryApi::instance(), u"r1"_s));
        sheet.resize(500, 600);
        sheet.show();
        QTRY_COMPARE(sheet.findChildren<QWidget*>(u"historyEntry"_s).size(), 2);
        const QList<QWidget*> cards = sheet.findChildren<QWidget*>(u"historyEntry"_s);
        auto* chip = cards.at(0)->findChild<ElegantToneChip*>(u"historyCurrent"_s);
        QVERIFY(chip);
        QCOMPARE(chip->label(), u"Current"_s);
        QVERIFY(chip->isSolid());
        QCOMPARE(chip->tone(), ElegantTone::neutral);
        QVERIFY(!cards.at(1)->findChild<ElegantToneChip*>());
        auto* span = cards.at(0)->findChild<StyledTextLabel*>(u"historySpan"_s);
        QVERIFY(span);
        QCOMPARE(span->text(), u"current"_s);
        // The chip comes first on the line. The rows arrive with the reply and are laid out on a
        // later turn of the event loop, so their places are waited for.
        QTRY_VERIFY(chip->mapTo(&sheet, QPoint(0, 0)).x() < span->mapTo(&sheet, QPoint(0, 0)).x());
        QVERIFY(chip->width() > 0);
    }

    // A long story shows its lead and "Read the full post"; the off-target row reads "Thanks —
    // noted." once sent; a failed send keeps the form (the send answers false).
    void detailCards()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/notes/feedback"_s,
                QList<FakeService::Reply>{FakeService::Reply::json({{"m", 1}}, 500),
                                          FakeService::Reply::json({{"status", "success"}})});
        const QString story = QString(u"word "_s).repeated(120) + u"end"_s; // 603 characters
        std::function<QCoro::Task<bool>(QString)> send;
        UpdateDetailPage::Environment environment;
        environment.feedback = std::make_unique<OffTargetFeedbackController>(
            NoteService(), [] { return std::optional<QString>(u"me"_s); });
        environment.askOffTarget = [&send](QWidget*, std::function<QCoro::Task<bool>(QString)> s) {
            send = std::move(s);
        };
        UpdateDetailPage page(
            SocialUpdate::fromJson(UpdatesPagesTest::storyUpdate(0, story.toStdString())),
            std::move(environment));
        page.resize(900, 900);
        page.show();
        QVERIFY(page.findChild<QWidget*>(u"updateLead"_s));
        QVERIFY(UpdatesPagesTest::texts(&page).contains(u"Read the full post"_s));
        // Opened, the toggle reads "Show less" with its chevron turned up; closed again, back.
        auto* readAll = page.findChild<TextActionButton*>(u"updateReadAll"_s);
        QVERIFY(readAll);
        auto* chevron = readAll->findChild<LineIconView*>();
        QVERIFY(chevron);
        QCOMPARE(chevron->icon(), AppIcons::chevronDown);
        QTest::mouseClick(readAll, Qt::LeftButton);
        QVERIFY(UpdatesPagesTest::texts(&page).contains(u"Show less"_s));
        QVERIFY(!UpdatesPagesTest::texts(&page).contains(u"Read the full post"_s));
        QCOMPARE(chevron->icon(), AppIcons::chevronUp);
        QTest::mouseClick(readAll, Qt::LeftButton);
        QVERIFY(UpdatesPagesTest::texts(&page).contains(u"Read the full post"_s));
        page.openOffTarget();
        QVERIFY(send);
        QVERIFY(!TestAwait::awaitTask(send(u"Wrong angle"_s)));
        QVERIFY(!page.feedback().isSent());
        QVERIFY(TestAwait::awaitTask(send(u"Wrong angle"_s)));
        QTRY_VERIFY(UpdatesPagesTest::texts(&page).contains(u"Thanks — noted."_s));
        QCOMPARE(fake.count("POST", u"/notes/feedback"_s), 2);
    }

    // The times of the key moments use tabular figures: "1:11" and "8:08" lay out as wide, so
    // the pills and the headings beside them line up.
    void momentTimesLineUp()
    {
        ordered_json update = UpdatesPagesTest::storyUpdate(0, "A short story.");
        update["developmentCard"]["keyMoments"] = {{{"startSeconds", 71}, {"title", "The vote"}},
                                                   {{"startSeconds", 488}, {"title", "The count"}}};
        UpdateDetailPage::Environment environment;
        environment.feedback = std::make_unique<OffTargetFeedbackController>(
            NoteService(), [] { return std::optional<QString>(u"me"_s); });
        environment.openExternal = [](const QUrl&) {};
        UpdateDetailPage page(SocialUpdate::fromJson(update), std::move(environment));
        page.resize(900, 1400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QList<QWidget*> pills = page.findChildren<QWidget*>(u"updateMomentTime"_s);
        QCOMPARE(pills.size(), 2);
        QStringList clocks;
        for (QWidget* pill : pills) {
            clocks.append(pill->findChild<StyledTextLabel*>()->text());
        }
        QCOMPARE(clocks, (QStringList{u"1:11"_s, u"8:08"_s}));
        QCOMPARE(pills[0]->width(), pills[1]->width());
        QCOMPARE(pills[0]->findChild<StyledTextLabel*>()->sizeHint().width(),
                 pills[1]->findChild<StyledTextLabel*>()->sizeHint().width());
    }

    // The header leads with the platform's icon in its tile; a key moment shows its time in an
    // accent pill beside its heading and summary and opens the moment's link; the source card
    // holds a link mark, the address on one line and an outside mark; the off-target button is
    // underlined as painted.
    void detailLooks()
    {
        ordered_json update = UpdatesPagesTest::storyUpdate(0, "A short story.");
        update["developmentCard"]["keyMoments"] = {{{"startSeconds", 75},
                                                    {"title", "The vote"},
                                                    {"speaker", "Ana"},
                                                    {"summary", "Moved to Thursday."}}};
        update["url"] = "https://example.com/watch?v=1";
        update["quotedTweetId"] = "q-1";
        update["quotedAuthorName"] = "Port Authority";
        QList<QUrl> opened;
        UpdateDetailPage::Environment environment;
        environment.feedback = std::make_unique<OffTargetFeedbackController>(
            NoteService(), [] { return std::optional<QString>(u"me"_s); });
        environment.openExternal = [&opened](const QUrl& url) { opened.append(url); };
        UpdateDetailPage page(SocialUpdate::fromJson(update), std::move(environment));
        page.resize(900, 1400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        auto* tile = page.findChild<QWidget*>(u"updatePlatformTile"_s);
        QVERIFY(tile);
        QVERIFY(tile->findChild<AssetIconView*>());

        auto* pill = page.findChild<QWidget*>(u"updateMomentTime"_s);
        QVERIFY(pill);
        auto* clock = pill->findChild<StyledTextLabel*>();
        QVERIFY(clock);
        QCOMPARE(clock->text(), u"1:15"_s);
        const QStringList shown = UpdatesPagesTest::texts(&page);
        QVERIFY(shown.contains(u"Ana — The vote"_s));
        QVERIFY(shown.contains(u"Moved to Thursday."_s));
        QTest::mouseClick(pill->parentWidget(), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(u"https://example.com/watch?v=1&t=75"_s)});

        auto* source = page.findChild<QWidget*>(u"updateSource"_s);
        QVERIFY(source);
        QList<char16_t> marks;
        for (auto* icon : source->findChildren<LineIconView*>()) {
            marks.append(icon->icon().codePoint);
        }
        QCOMPARE(marks,
                 (QList<char16_t>{AppIcons::link.codePoint, AppIcons::externalLink.codePoint}));
        auto* address = source->findChild<StyledTextLabel*>(u"updateSourceUrl"_s);
        QVERIFY(address);
        QCOMPARE(address->shownLines(address->width()).size(), 1);

        auto* offTarget = page.findChild<TextActionButton*>(u"offTargetOpen"_s);
        QVERIFY(offTarget);
        auto* label = offTarget->findChild<StyledTextLabel*>();
        QVERIFY(label);
        QVERIFY(PaintedInk::underlined(PaintedInk::painted(label)));

        // The quoted post whose text did not come: its header's chevron turns up as it opens,
        // a divider and the italic "couldn't load" line follow.
        auto* quoted = page.findChild<TextActionButton*>(u"updateQuotedToggle"_s);
        QVERIFY(quoted);
        auto* card = quoted->parentWidget();
        LineIconView* chevron = nullptr;
        for (auto* icon : quoted->findChildren<LineIconView*>()) {
            chevron = icon->objectName() == u"expanderChevron"_s ? icon : chevron;
        }
        QVERIFY(chevron);
        QCOMPARE(chevron->icon(), AppIcons::chevronDown);
        QTest::mouseClick(quoted, Qt::LeftButton);
        QCOMPARE(chevron->icon(), AppIcons::chevronUp);
        QVERIFY(card->findChild<ElegantDivider*>()->isVisible());
        StyledTextLabel* missing = nullptr;
        for (auto* found : card->findChildren<StyledTextLabel*>()) {
            missing =
                found->text().startsWith(u"I couldn't load the original post"_s) ? found : missing;
        }
        QVERIFY(missing);
        QTRY_VERIFY(missing->isVisible());
        // Drawn leaning: unlike the same line set upright.
        StyledTextLabel upright(missing->text(), TextStyles::bodyMedium);
        upright.setColorSource([missing](const QWidget*) { return missing->textColor(); });
        upright.resize(missing->size());
        QVERIFY(PaintedInk::painted(missing) != PaintedInk::painted(&upright));
        StyledTextLabel leaning(missing->text(), TextStyles::bodyMedium.withItalic());
        leaning.setColorSource([missing](const QWidget*) { return missing->textColor(); });
        leaning.resize(missing->size());
        QCOMPARE(PaintedInk::painted(missing), PaintedInk::painted(&leaning));
    }

    // A spoken claim reads "<speaker>: " in bold, then the claim, as text: no tags, no entities.
    void spokenClaimLeadsWithTheSpeakerInBold()
    {
        ordered_json update = UpdatesPagesTest::storyUpdate(0, "A short story.");
        update["developmentCard"]["spokenClaims"] = {
            {{"speaker", "Ana"}, {"text", "Rates & fees <rise> in March"}}};
        UpdateDetailPage::Environment environment;
        environment.feedback = std::make_unique<OffTargetFeedbackController>(
            NoteService(), [] { return std::optional<QString>(u"me"_s); });
        UpdateDetailPage page(SocialUpdate::fromJson(update), std::move(environment));
        page.resize(900, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QString line = u"Ana: Rates & fees <rise> in March"_s;
        StyledTextLabel* claim = nullptr;
        for (auto* label : page.findChildren<StyledTextLabel*>()) {
            claim = label->text() == line ? label : claim;
        }
        QVERIFY(claim);
        QTRY_VERIFY(claim->width() > 0);
        QCOMPARE(claim->shownLines(claim->width()), QStringList{line});

        const QColor colour = claim->textColor();
        StyledTextLabel plain(line, claim->textStyle(),
                              [colour](const QWidget*) { return colour; });
        plain.resize(claim->size());
        const QColor paper = colour.lightness() > 128 ? Qt::black : Qt::white;
        const QImage drawn = PaintedInk::painted(claim, paper);
        const QImage upright = PaintedInk::painted(&plain, paper);
        // The speaker is heavier: more ink, and the line runs further right.
        QVERIFY(PaintedInk::inkCount(drawn, paper) > PaintedInk::inkCount(upright, paper));
        QVERIFY(PaintedInk::inkBounds(drawn, paper).right() >
                PaintedInk::inkBounds(upright, paper).right());
    }

    // A memory row shows its title on one line and its content on at most two, each cut with an
    // ellipsis; a brief opens with its footnote painted italic.
    void memoryRowsAndBriefLook()
    {
        const std::string words = "Never schedule meetings before eleven in the morning, and keep "
                                  "the late afternoon clear for calls with the regional teams.";
        m_fixture.fake().on(
            "GET", u"/notes/memory"_s,
            FakeService::Reply::json({{"data",
                                       {{"dailyBriefs",
                                         {{"items",
                                           {{{"id", "d1"},
                                             {"title", words + " " + words},
                                             {"content", words + "\n\n" + words}}}}}}}}}));
        auto* page = new MemoryPage(
            {.controller = std::make_unique<MemoryController>(MemoryApi::instance())});
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(520, 800)));
        QVERIFY(host);
        QTRY_VERIFY(page->findChild<QWidget*>(u"memoryRow"_s));
        QWidget* row = page->findChild<QWidget*>(u"memoryRow"_s);
        QTRY_VERIFY(row->width() > 0);
        const QList<StyledTextLabel*> texts = row->findChildren<StyledTextLabel*>();
        QVERIFY(texts.size() >= 2);
        const QList<int> caps{1, 2};
        for (qsizetype i = 0; i < 2; ++i) {
            const QStringList drawn = texts.at(i)->shownLines(texts.at(i)->width());
            QCOMPARE(drawn.size(), caps.at(i));
            QVERIFY2(drawn.last().endsWith(u'…'), qPrintable(drawn.last()));
        }

        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 12));
        StyledTextLabel* note = nullptr;
        QTRY_VERIFY([&note] {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (widget->objectName() == u"memoryBriefNote"_s && widget->isVisible()) {
                    note = qobject_cast<StyledTextLabel*>(widget);
                }
            }
            return note != nullptr;
        }());
        const QColor colour = note->textColor();
        const auto paintedAs = [note, colour](const TextStyle& style) {
            QWidget holder;
            auto* expected = new StyledTextLabel(
                note->text(), style, [colour](const QWidget*) { return colour; }, &holder);
            expected->resize(note->size());
            return PaintedInk::painted(expected, Qt::gray);
        };
        const QImage shown = PaintedInk::painted(note, Qt::gray);
        const TextStyle upright = note->textStyle().withItalic(false);
        QCOMPARE(shown, paintedAs(upright.withItalic()));
        QVERIFY(shown != paintedAs(upright));
    }

    // The notes list's bar offers a new note, or while notes are chosen their delete; a note's
    // bar offers to edit or delete it, or while it is edited to save it. Each button is named
    // for what it does, and does it.
    void notesBarsOfferTheirSteps()
    {
        const ordered_json note = {{"id", "n1"},
                                   {"title", "Rally notes"},
                                   {"content", "Met Sam at the rally."},
                                   {"createdAt", "2026-12-18T08:00:00Z"},
                                   {"updatedAt", "2026-12-18T08:00:00Z"}};
        m_fixture.fake().on(
            "GET", u"/notes"_s,
            FakeService::Reply::json({{"status", "success"}, {"data", {{"items", {note}}}}}));
        m_fixture.fake().on("GET", u"/notes/n1"_s,
                            FakeService::Reply::json({{"status", "success"}, {"data", note}}));
        QStringList pushed;
        int asked = 0;
        QWidget root;
        auto* layout = new QVBoxLayout(&root);
        auto* list =
            new NotesPage({.controller = std::make_unique<NotesListController>(),
                           .push = [&pushed](const QString& location) { pushed.append(location); },
                           .confirmDelete =
                               [&asked](QWidget*, QString) {
                                   ++asked;
                                   return UpdatesPagesTest::declinedNotesDelete();
                               }});
        layout->addWidget(list);
        root.resize(900, 700);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCOMPARE(UpdatesPagesTest::noteBarButtons(list),
                 QStringList{u"notesNew|New note|New note"_s});
        UpdatesPagesTest::clickShownButton(list, u"notesNew"_s);
        QCOMPARE(pushed, QStringList{u"/notes/new"_s});

        list->longPress(u"n1"_s);
        QTRY_COMPARE(UpdatesPagesTest::noteBarButtons(list),
                     QStringList{u"notesDelete|Delete selected notes|Delete selected notes"_s});
        UpdatesPagesTest::clickShownButton(list, u"notesDelete"_s);
        QTRY_COMPARE(asked, 1);
        delete list;

        RouterState state;
        state.path = u"/notes/n1"_s;
        auto* page = new NoteDetailPage(
            state, {.controller = std::make_unique<NoteDetailController>(u"n1"_s)},
            [] { return nullptr; });
        layout->addWidget(page);
        QTRY_COMPARE(
            UpdatesPagesTest::noteBarButtons(page),
            (QStringList{u"noteEdit|Edit note|Edit note"_s, u"noteDelete|Delete|Delete"_s}));
        UpdatesPagesTest::clickShownButton(page, u"noteEdit"_s);
        QVERIFY(page->controller().isEditing());
        QTRY_COMPARE(UpdatesPagesTest::noteBarButtons(page),
                     QStringList{u"noteSave|Save note|Save note"_s});
    }

    void gallery_data() { Gallery::addLookRows(); }
    // A new note opens its editor, whose text is as large as every other text field's, and
    // stays so at the zoom around it.
    void theNoteEditorWritesInTheFieldsType_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("at 100 %") << 1.0;
        QTest::newRow("zoomed to 150 %") << 1.5;
    }
    void theNoteEditorWritesInTheFieldsType()
    {
        QFETCH(double, zoom);
        QWidget root;
        auto* layout = new QVBoxLayout(&root);
        RouterState state;
        state.path = u"/notes/new"_s;
        auto* page = new NoteDetailPage(
            state, {.controller = std::make_unique<NoteDetailController>(u"new"_s)},
            [] { return nullptr; });
        auto* field = new ElegantTextField;
        field->setText(u"Agenda"_s);
        layout->addWidget(field);
        layout->addWidget(page);
        ZoomScope::setFactor(&root, zoom);
        root.resize(900, 700);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QPlainTextEdit* editor = page->editor();
        QVERIFY(editor);
        QCOMPARE(QFontInfo(editor->font()).pixelSize(),
                 QFontInfo(field->editor()->font()).pixelSize());
        ZoomScope::clear(&root);
    }

    void gallery()
    {
        using namespace UpdatesPagesTest;
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these pages");
        }
        FakeService& fake = m_fixture.fake();
        ordered_json feed = ordered_json::array(
            {storyUpdate(3, "The council said on Friday that the vote would move."),
             item("up-2", "Rival candidate posts on the harbour plan", "tweet",
                  "We will keep the harbour open to everyone."),
             item("up-3", "Local radio interview on housing", "youtube", "An interview.")});
        fake.on("GET", u"/content/all"_s,
                FakeService::Reply::json({{"data", feed}, {"hasNextPage", false}}));
        fake.on("GET", u"/push-notification"_s,
                FakeService::Reply::json(ordered_json::array(
                    {{{"id", "n1"},
                      {"title", "New article about you"},
                      {"body", "Harbour Gazette: Council moves the budget vote"},
                      {"timestamp", "2026-12-19T08:35:00Z"},
                      {"read", false},
                      {"data", {{"type", "NEW_NEWS"}}}},
                     {{"id", "n2"},
                      {"title", "Approval requested"},
                      {"body", "The Tuesday newsletter is ready to send."},
                      {"timestamp", "2026-12-18T16:00:00Z"},
                      {"read", true},
                      {"data", {{"type", "PENDING_APPROVAL"}}}}})));
        const ordered_json note = {
            {"id", "n1"},
            {"title", "Rally notes"},
            {"content", "Met Sam at the rally; his union has 4,000 members."},
            {"tags", {"rally", "union"}},
            {"isPrivate", true},
            {"createdAt", "2026-12-18T08:00:00Z"},
            {"updatedAt", "2026-12-18T08:00:00Z"}};
        ordered_json second = note;
        second["id"] = "n2";
        second["title"] = "Egg yield";
        second["content"] = "Shed 3 is down 12% this week; watch it for a week.";
        second["isPrivate"] = false;
        fake.on("GET", u"/notes"_s,
                FakeService::Reply::json(
                    {{"status", "success"}, {"data", {{"items", {note, second}}}}}));
        fake.on("GET", u"/notes/n1"_s,
                FakeService::Reply::json({{"status", "success"}, {"data", note}}));
        fake.on("GET", u"/notes/memory"_s,
                FakeService::Reply::json(
                    {{"data",
                      {{"pendingReview",
                        {{"items",
                          {{{"id", "m1"},
                            {"title", "Prefers morning calls"},
                            {"content", "You take calls\nbefore 10am."}}}}}},
                       {"playbook",
                        {{"items",
                          {{{"id", "r1"},
                            {"title", "Mornings"},
                            {"content", "Never schedule meetings before 11am."},
                            {"validFrom", "2026-12-03T10:00:00Z"},
                            {"hasHistory", true}}}}}},
                       {"dailyBriefs",
                        {{"items",
                          {{{"id", "d1"},
                            {"title", "Friday, 19 December"},
                            {"content", "Three items worth your time today."}}}}}}}}}));
        fake.on("POST", u"/memory/recall"_s,
                FakeService::Reply::json({{"data",
                                           {{"chain",
                                             {{{"title", "Mornings"},
                                               {"content", "Before 11am."},
                                               {"validFrom", "2026-12-03T10:00:00Z"},
                                               {"current", true}},
                                              {{"title", "Mornings"},
                                               {"content", "Before 10am."},
                                               {"validFrom", "2026-11-20T10:00:00Z"},
                                               {"validUntil", "2026-12-03T10:00:00Z"}}}}}}}));
        ThemeProvider theme;
        theme.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        const QString tag = Gallery::tag(dark, zoom);
        NotificationService notifications;
        RouterState noteState;
        noteState.path = u"/notes/n1"_s;
        const auto detail = [](int siblings, bool claims = false) {
            UpdateDetailPage::Environment environment;
            environment.feedback = std::make_unique<OffTargetFeedbackController>(
                NoteService(), [] { return std::optional<QString>(u"me"_s); });
            environment.timeline = [](const SocialUpdate& shown) {
                StoryTimelineController::Inputs inputs;
                inputs.updateId = shown.id();
                inputs.siblings = shown.siblings();
                inputs.siblingCount = shown.siblingCount() + 2;
                inputs.developmentCount = shown.developmentCount();
                inputs.publishedAt = shown.publishedAt();
                return std::make_unique<StoryTimelineController>(std::move(inputs));
            };
            ordered_json shown =
                storyUpdate(siblings, QString(u"word "_s).repeated(130).toStdString());
            if (claims) {
                shown["developmentCard"]["spokenClaims"] = {
                    {{"speaker", "Cllr Ana Ruiz"},
                     {"text", "Rates & fees will rise <4%> in March."}},
                    {{"speaker", "Tom Hale"}, {"text", "The fishing co-op was never asked."}}};
            }
            return new UpdateDetailPage(SocialUpdate::fromJson(shown), std::move(environment));
        };
        const QList<std::pair<QString, std::function<QWidget*()>>> pages{
            {u"updates_feed"_s,
             [] {
                 return new UpdatesPage({.controller = std::make_unique<UpdatesFeedController>()});
             }},
            {u"updates_feed_empty"_s,
             [&fake] {
                 fake.on("GET", u"/content/all"_s,
                         FakeService::Reply::json({{"data", ordered_json::array()}}));
                 return new UpdatesPage({.controller = std::make_unique<UpdatesFeedController>()});
             }},
            {u"update_detail"_s, [&detail] { return detail(12); }},
            {u"update_detail_claims"_s, [&detail] { return detail(2, true); }},
            {u"update_detail_moments"_s,
             [] {
                 UpdateDetailPage::Environment environment;
                 environment.feedback = std::make_unique<OffTargetFeedbackController>(
                     NoteService(), [] { return std::optional<QString>(u"me"_s); });
                 ordered_json shown = storyUpdate(0, "A short story.");
                 shown["developmentCard"]["keyMoments"] = {
                     {{"startSeconds", 75},
                      {"title", "The vote moves"},
                      {"speaker", "Cllr Ana Ruiz"},
                      {"summary", "Thursday, after the housing motion."}},
                     {{"startSeconds", 3725}, {"title", "Questions from the floor"}}};
                 shown["url"] = "https://example.com/watch?v=budget-vote-moved-to-thursday-"
                                "after-the-housing-motion-full-session-recording";
                 return new UpdateDetailPage(SocialUpdate::fromJson(shown), std::move(environment));
             }},
            {u"notifications"_s,
             [&notifications] {
                 return new NotificationsPage({std::make_unique<NotificationsController>(
                     NotificationsController::Inputs{&notifications, [] { return true; }})});
             }},
            {u"notes_selecting"_s,
             [] {
                 auto* page =
                     new NotesPage({.controller = std::make_unique<NotesListController>()});
                 QTimer::singleShot(400, page, [page] { page->longPress(u"n1"_s); });
                 return page;
             }},
            {u"note_page"_s,
             [&noteState] {
                 return new NoteDetailPage(
                     noteState, {.controller = std::make_unique<NoteDetailController>(u"n1"_s)},
                     [] { return nullptr; });
             }},
            {u"memory"_s,
             [] {
                 return new MemoryPage(
                     {.controller = std::make_unique<MemoryController>(MemoryApi::instance())});
             }},
            {u"memory_rule_sheet"_s,
             [] {
                 MemoryNote::Fields rule;
                 rule.id = u"r1"_s;
                 rule.title = u"Mornings"_s;
                 rule.content = u"Never schedule meetings before 11am."_s;
                 auto* box = new QWidget;
                 auto* layout = new QVBoxLayout(box);
                 layout->setContentsMargins(180, 120, 180, 120);
                 layout->addWidget(
                     new PlaybookRuleSheet({.controller = std::make_unique<PlaybookRuleController>(
                                                MemoryApi::instance(), MemoryNote(rule))}));
                 layout->addStretch(1);
                 return box;
             }},
            {u"memory_history_sheet"_s,
             [] {
                 auto* box = new QWidget;
                 auto* layout = new QVBoxLayout(box);
                 layout->setContentsMargins(180, 120, 180, 120);
                 layout->addWidget(new MemoryHistorySheet(
                     std::make_unique<MemoryHistoryController>(MemoryApi::instance(), u"r1"_s)));
                 layout->addStretch(1);
                 return box;
             }},
        };
        for (const auto& [name, make] : pages) {
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(0, 0, 0, 0);
            QWidget* page = make();
            layout->addWidget(page);
            root.resize(kPage);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTest::qWait(700);
            if (auto* states = page->findChild<PageStates*>()) {
                QTRY_VERIFY_WITH_TIMEOUT(states->phase() != PageStates::Phase::loading, 3000);
            }
            QTest::qWait(100);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, name + QLatin1Char('_') + tag, kPage).isEmpty());
        }
    }

private:
    static constexpr QSize kPage{1100, 900};
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestUpdatesPages);
#include "tst_updates_pages.moc"
