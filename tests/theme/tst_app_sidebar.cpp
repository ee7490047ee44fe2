#include "support/test_registry.h"
#include "animation_clock.h"
#include "support/test_metatypes.h"

#include "support/conversation_pages.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/scripted_router.h"
#include "support/test_clock.h"

#include "state/app_sidebar_state.h"
#include "state/location_router.h"
#include "theme/app_fonts.h"
#include "theme/ui/custom_popup_overlay.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/conversation_filter_popup.h"
#include "theme/ui/shell/conversation_filter_row.h"
#include "theme/ui/shell/conversation_sidebar_row.h"
#include "theme/ui/shell/desktop_sidebar.h"
#include "theme/ui/shell/sidebar_header_button.h"
#include "theme/ui/shell/sidebar_search_field.h"
#include "theme/ui/styled_text_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <chrono>
#include <cmath>
#include <memory>

using namespace std::chrono_literals;
using Json = ConversationPages::Json;
using Reply = FakeService::Reply;

namespace {

const QString kList = QStringLiteral("/conversations");

// A window whose overlay host holds the sidebar beside an empty pane.
struct AppSidebarStage {
    QWidget window;
    OverlayHost* host = nullptr;
    AppSidebar* sidebar = nullptr;

    AppSidebarStage(LocationRouter* router, QSize size = {900, 700})
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        layout->addWidget(host);
        auto* page = new Gallery::Backdrop;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        sidebar = new AppSidebar(280, router);
        row->addWidget(sidebar);
        row->addStretch(1);
        host->setPage(page);
        window.resize(size);
        window.show();
    }

    [[nodiscard]] QStringList titles() const
    {
        QStringList out;
        for (ConversationSidebarRow* row : sidebar->rows()) {
            out.append(row->data().title + u'|' + row->data().time +
                       (row->data().active ? QStringLiteral("|active") : QString()));
        }
        return out;
    }

    template <class T> [[nodiscard]] T* top(OverlayHost::Layer layer) const
    {
        OverlayHost::Entry* entry = host->topEntry(layer);
        if (!entry) {
            return nullptr;
        }
        if (auto* direct = qobject_cast<T*>(entry->content())) {
            return direct;
        }
        return entry->content()->findChild<T*>();
    }
};

QString isoAgo(qint64 seconds)
{
    return Timestamp::fromMicrosSinceEpoch(
               Timestamp::now().toMicrosSinceEpoch() - seconds * 1'000'000, true)
        .toIso8601();
}

Json sampleItems()
{
    return Json::array(
        {ConversationPages::conversation("a", isoAgo(90),
                                         "Draft the launch note for Thursday's town hall"),
         ConversationPages::conversation("b", isoAgo(3 * 3600)),
         ConversationPages::conversation("c", isoAgo(6 * 86400), "Sure, here are three options"),
         ConversationPages::conversation("d", isoAgo(13 * 86400))});
}

QString lastQuery(const FakeService& fake)
{
    const auto requests = fake.requestsTo("GET", kList);
    return requests.isEmpty() ? QString() : requests.last().query.toString(QUrl::FullyDecoded);
}

void clickRow(ConversationFilterPopup* popup, const QString& label)
{
    for (ConversationFilterRow* row : popup->rows()) {
        if (row->label() == label) {
            QTest::mouseClick(row, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(label));
}

} // namespace

class TestAppSidebar final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase()
    {
        m_animations.take();
        AppFonts::ensureLoaded();
    }
    void cleanupTestCase() { m_animations.release(); }

    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
        m_host->fake.on("GET", kList, Reply::json(ConversationPages::page(sampleItems())));
        m_router = std::make_unique<ScriptedRouter>(QStringLiteral("/conversation/b"));
    }

    void cleanup()
    {
        m_router.reset();
        m_host.reset();
    }

    void views_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("text");
        QTest::newRow("conversations") << Reply::json(ConversationPages::page(sampleItems()))
                                       << int(AppSidebar::View::list) << QString();
        QTest::newRow("none") << ConversationPages::reply({}) << int(AppSidebar::View::empty)
                              << "No conversations yet";
        QTest::newRow("failing first load")
            << Reply::json({{"message", "down"}}, 500) << int(AppSidebar::View::error)
            << "Couldn't load conversations";
        QTest::newRow("malformed answer")
            << Reply::bytes("{\"data\": ", 200, "application/json") << int(AppSidebar::View::error)
            << "Couldn't load conversations";
    }

    void views()
    {
        QFETCH(Reply, reply);
        QFETCH(int, view);
        QFETCH(QString, text);
        m_host->fake.on("GET", kList, reply.withDelay(50ms));
        AppSidebarStage stage(m_router.get());
        QCOMPARE(stage.sidebar->view(), AppSidebar::View::placeholders);
        QTRY_COMPARE_WITH_TIMEOUT(int(stage.sidebar->view()), view, 5000);
        if (!text.isEmpty()) {
            bool found = false;
            for (auto* label : stage.sidebar->findChildren<StyledTextLabel*>()) {
                found = found || (label->text() == text && label->isVisible());
            }
            QVERIFY2(found, qPrintable(text));
        }
    }

    void rowsShowTitleTimeAndActive()
    {
        AppSidebarStage stage(m_router.get());
        QTRY_COMPARE_WITH_TIMEOUT(stage.sidebar->view(), AppSidebar::View::list, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(
            stage.titles(),
            (QStringList{"Title a|1m", "Title b|3h|active", "Title c|6d", "Title d|1w"}), 2000);
        QCOMPARE(stage.sidebar->rows().first()->data().preview.value_or(QString()),
                 QStringLiteral("Draft the launch note for Thursday's town hall"));
        QVERIFY(!stage.sidebar->rows().at(1)->data().preview.has_value());

        QTest::mouseClick(stage.sidebar->rows().first(), Qt::LeftButton);
        QCOMPARE(m_router->location(), QStringLiteral("/conversation/a"));
        QTRY_COMPARE_WITH_TIMEOUT(stage.sidebar->rows().first()->data().active, true, 2000);
    }

    void keyboardMovesAndOpens()
    {
        AppSidebarStage stage(m_router.get());
        QTRY_COMPARE_WITH_TIMEOUT(stage.sidebar->rows().size(), qsizetype(4), 5000);
        // Focus moves only inside the active window; a loaded machine activates it late.
        stage.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        stage.sidebar->rows().first()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stage.sidebar->rows().first(), Qt::Key_Down);
        QVERIFY(stage.sidebar->rows().at(1)->hasFocus());
        QTest::keyClick(stage.sidebar->rows().at(1), Qt::Key_Down);
        QTest::keyClick(stage.sidebar->rows().at(2), Qt::Key_Return);
        QCOMPARE(m_router->location(), QStringLiteral("/conversation/c"));
    }

    void headerControls()
    {
        AppSidebarStage stage(m_router.get());
        QCOMPARE(stage.sidebar->newChatButton()->accessibleName(), QStringLiteral("New chat"));
        QCOMPARE(stage.sidebar->refreshButton()->toolTip(), QStringLiteral("Refresh"));
        QTest::mouseClick(stage.sidebar->newChatButton(), Qt::LeftButton);
        QCOMPARE(m_router->location(), QStringLiteral("/unified-home"));

        QTRY_COMPARE_WITH_TIMEOUT(stage.sidebar->view(), AppSidebar::View::list, 5000);
        m_host->fake.on("GET", kList,
                        Reply::json(ConversationPages::page(sampleItems())).withDelay(200ms));
        QTest::mouseClick(stage.sidebar->refreshButton(), Qt::LeftButton);
        QVERIFY(stage.sidebar->findChild<QWidget*>(QStringLiteral("RefreshSpinner"))->isVisible());
        QVERIFY(!stage.sidebar->refreshButton()->isVisible());
        // The list stays up while a manual refresh runs.
        QCOMPARE(stage.sidebar->view(), AppSidebar::View::list);
        QTRY_VERIFY_WITH_TIMEOUT(stage.sidebar->refreshButton()->isVisible(), 5000);
    }

    void searchField()
    {
        AppSidebarStage stage(m_router.get());
        QTRY_COMPARE_WITH_TIMEOUT(stage.sidebar->view(), AppSidebar::View::list, 5000);
        SidebarSearchField* field = stage.sidebar->searchField();
        QVERIFY(!field->isVisible());
        QTest::mouseClick(stage.sidebar->searchButton(), Qt::LeftButton);
        QVERIFY(field->isVisible());
        QVERIFY(stage.sidebar->searchButton()->isOn());
        QTRY_VERIFY_WITH_TIMEOUT(field->editor()->hasFocus(), 2000);
        QCOMPARE(field->editor()->placeholderText(),
                 QStringLiteral("Search by title — press Enter"));

        QTest::keyClicks(field->editor(), QStringLiteral("  acme  "));
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(lastQuery(m_host->fake),
                                  QStringLiteral("page=1&limit=25&search=acme"), 5000);

        // Hiding empties the field; the query stays in force.
        QTest::mouseClick(stage.sidebar->searchButton(), Qt::LeftButton);
        QVERIFY(!field->isVisible());
        QCOMPARE(field->text(), QString());
        QCOMPARE(stage.sidebar->state().searchQuery(), QStringLiteral("acme"));

        QTest::mouseClick(stage.sidebar->searchButton(), Qt::LeftButton);
        QTest::mouseClick(field->clearButton(), Qt::LeftButton);
        QVERIFY(!field->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(lastQuery(m_host->fake), QStringLiteral("page=1&limit=25"), 5000);
    }

    void filterPopup()
    {
        AppSidebarStage stage(m_router.get());
        QTRY_COMPARE_WITH_TIMEOUT(stage.sidebar->view(), AppSidebar::View::list, 5000);
        QTest::mouseClick(stage.sidebar->filterButton(), Qt::LeftButton);
        ConversationFilterPopup* popup = stage.sidebar->filterPopup();
        QVERIFY(popup);
        QCOMPARE(popup->clearAllButton(), nullptr);
        QVERIFY(popup->rows().first()->hasFocus());
        // The popup is tall enough for its eight rows.
        QVERIFY(popup->height() >= 8 * ConversationFilterRow::kHeight);

        clickRow(popup, QStringLiteral("Reddit"));
        clickRow(popup, QStringLiteral("Twitter"));
        QCOMPARE(stage.sidebar->filterButton()->badge(), 2);
        QCOMPARE(stage.sidebar->filterButton()->iconColor(), QColor(0x3D, 0x4A, 0x94));
        QVERIFY(popup->clearAllButton());
        QTRY_COMPARE_WITH_TIMEOUT(
            lastQuery(m_host->fake),
            QStringLiteral("page=1&limit=25&source=NEW_REDDIT_POST,NEW_TWEET"), 5000);
        QStringList selected;
        for (ConversationFilterRow* row : popup->rows()) {
            if (row->isSelected()) {
                selected.append(row->label());
            }
        }
        QCOMPARE(selected, (QStringList{"Twitter", "Reddit"}));

        QTest::mouseClick(popup->clearAllButton(), Qt::LeftButton);
        QCOMPARE(stage.sidebar->filterButton()->badge(), 0);
        QCOMPARE(popup->clearAllButton(), nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(lastQuery(m_host->fake), QStringLiteral("page=1&limit=25"), 5000);

        // A press outside closes it.
        QTest::mouseClick(stage.host->topEntry(OverlayHost::Layer::popup), Qt::LeftButton, {},
                          QPoint(700, 600));
        QTRY_COMPARE_WITH_TIMEOUT(stage.sidebar->filterPopup(), nullptr, 2000);
    }

    void filterPopupPlacement_data()
    {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QSize>("overlay");
        QTest::addColumn<QPoint>("card");
        QTest::newRow("under the button, right edges aligned")
            << QRect(300, 40, 28, 28) << QSize(1200, 800) << QPoint(88, 72);
        QTest::newRow("near the left edge stays 8 in")
            << QRect(100, 40, 28, 28) << QSize(1200, 800) << QPoint(8, 72);
        QTest::newRow("near the bottom of a short window is lifted")
            << QRect(300, 400, 28, 28) << QSize(1200, 600) << QPoint(88, 200);
    }

    void filterPopupPlacement()
    {
        QFETCH(QRect, button);
        QFETCH(QSize, overlay);
        QFETCH(QPoint, card);
        QCOMPARE(ConversationFilterPopup::cardPosition(button, overlay), card);
    }

    void deleteFromContextMenu_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("the conversation the route shows goes to the dashboard")
            << "b" << true << 200 << QStringList{"Title a", "Title c", "Title d"} << "/dashboard"
            << 1 << false;
        QTest::newRow("another one leaves the route alone")
            << "c" << true << 200 << QStringList{"Title a", "Title b", "Title d"}
            << "/conversation/b" << 1 << false;
        QTest::newRow("cancelled deletes nothing")
            << "c" << false << 200 << QStringList{"Title a", "Title b", "Title c", "Title d"}
            << "/conversation/b" << 0 << false;
        QTest::newRow("Enter on the question runs Cancel: nothing deleted")
            << "c" << false << 200 << QStringList{"Title a", "Title b", "Title c", "Title d"}
            << "/conversation/b" << 0 << true;
        QTest::newRow("refused keeps the list")
            << "b" << true << 500 << QStringList{"Title a", "Title b", "Title c", "Title d"}
            << "/conversation/b" << 1 << false;
    }

    void deleteFromContextMenu()
    {
        QFETCH(QString, id);
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(QStringList, titles);
        QFETCH(QString, location);
        QFETCH(int, deletes);
        QFETCH(bool, byEnter);
        m_host->fake.on("DELETE", "/conversations/" + id, Reply::json({{"ok", true}}, status));
        AppSidebarStage stage(m_router.get());
        QTRY_COMPARE_WITH_TIMEOUT(stage.sidebar->rows().size(), qsizetype(4), 5000);

        ConversationSidebarRow* row = stage.sidebar->rows().at(id == "b" ? 1 : 2);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(20, 10),
                                    row->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(row, &menuEvent);
        CustomPopupOverlay* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = stage.top<CustomPopupOverlay>(OverlayHost::Layer::popup)),
                                 2000);
        QCOMPARE(menu->entryCount(), 1);
        QTest::mouseClick(menu->entryWidget(0), Qt::LeftButton);

        ElegantDialogSurface* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = stage.host->findChild<ElegantDialogSurface*>()), 2000);
        QStringList texts;
        for (auto* label : dialog->findChildren<StyledTextLabel*>()) {
            texts.append(label->text());
        }
        QVERIFY(texts.contains(QStringLiteral("Delete Conversation")));
        QVERIFY2(texts.contains(QStringLiteral("Delete \"Title ") + id +
                                QStringLiteral("\"? This cannot be undone.")),
                 qPrintable(texts.join(u'|')));
        auto* button = dialog->findChild<QAbstractButton*>(
            confirm ? QStringLiteral("dialogConfirm") : QStringLiteral("dialogCancel"));
        QVERIFY(button);
        if (byEnter) {
            QTRY_VERIFY(dialog->isSettled());
            QCOMPARE(QApplication::focusWidget(), button);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }

        QTRY_COMPARE_WITH_TIMEOUT(stage.host->findChild<ElegantDialogSurface*>(), nullptr, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("DELETE", "/conversations/" + id), deletes,
                                  5000);
        const auto plainTitles = [&stage] {
            QStringList out;
            for (ConversationSidebarRow* r : stage.sidebar->rows()) {
                out.append(r->data().title);
            }
            return out;
        };
        QTRY_COMPARE_WITH_TIMEOUT(plainTitles(), titles, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_router->location(), location, 2000);
    }

    void gallery_data() { Gallery::addLookRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const QString tag = Gallery::tag(dark, zoom);
        TestClock clock(QDateTime::currentMSecsSinceEpoch() * 1000);
        const QSize size(int(std::lround(620 * zoom)), int(std::lround(640 * zoom)));

        AppSidebarStage list(m_router.get());
        Gallery::applyLook(&list.window, dark, zoom);
        QTRY_COMPARE_WITH_TIMEOUT(list.sidebar->rows().size(), qsizetype(4), 5000);
        list.sidebar->rows().at(2)->setForcedHover(true);
        list.sidebar->rows().at(3)->setFocus(Qt::TabFocusReason);
        QVERIFY(!Gallery::save(&list.window, "app_sidebar_list_" + tag, size).isEmpty());

        QTest::mouseClick(list.sidebar->searchButton(), Qt::LeftButton);
        list.sidebar->state().toggleSourceFilter(ConversationSource::NewRedditPost);
        list.sidebar->state().toggleSourceFilter(ConversationSource::NewTweet);
        QTRY_COMPARE_WITH_TIMEOUT(list.sidebar->view(), AppSidebar::View::list, 5000);
        list.sidebar->showFilterPopup();
        QVERIFY(list.sidebar->filterPopup());
        list.sidebar->filterPopup()->rows().at(4)->setForcedHover(true);
        AnimationClock::finishRunning();
        QVERIFY(!Gallery::save(&list.window, "app_sidebar_filter_" + tag, size).isEmpty());

        m_host->fake.on("GET", kList, ConversationPages::reply({}));
        AppSidebarStage empty(m_router.get());
        Gallery::applyLook(&empty.window, dark, zoom);
        QTRY_COMPARE_WITH_TIMEOUT(empty.sidebar->view(), AppSidebar::View::empty, 5000);
        QVERIFY(!Gallery::save(&empty.window, "app_sidebar_empty_" + tag, size).isEmpty());

        m_host->fake.on("GET", kList, Reply::json({{"message", "down"}}, 500));
        AppSidebarStage failed(m_router.get());
        Gallery::applyLook(&failed.window, dark, zoom);
        QTRY_COMPARE_WITH_TIMEOUT(failed.sidebar->view(), AppSidebar::View::error, 5000);
        QVERIFY(!Gallery::save(&failed.window, "app_sidebar_error_" + tag, size).isEmpty());

        m_host->fake.on("GET", kList, ConversationPages::reply({}).withDelay(5s));
        AppSidebarStage loading(m_router.get());
        Gallery::applyLook(&loading.window, dark, zoom);
        QCOMPARE(loading.sidebar->view(), AppSidebar::View::placeholders);
        QVERIFY(!Gallery::save(&loading.window, "app_sidebar_loading_" + tag, size).isEmpty());
    }

private:
    std::unique_ptr<LoopbackServiceHost> m_host;
    std::unique_ptr<ScriptedRouter> m_router;
};

KELD_TEST(TestAppSidebar);
#include "tst_app_sidebar.moc"
