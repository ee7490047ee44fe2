#include "support/finish_animations.h"
#include "support/await_task.h"
#include "support/replies_read.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/profile/brand_kit_page.h"
#include "pages/profile/widgets/brand_kit_editor.h"
#include "state/navigation_sink.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

using nlohmann::ordered_json;

namespace BrandKitPageTest {

using Reply = FakeService::Reply;

ordered_json kit(const std::string& id, const std::string& name, bool isDefault,
                 const std::string& updatedAt, ordered_json extra = ordered_json::object())
{
    ordered_json json{
        {"id", id}, {"name", name}, {"isDefault", isDefault}, {"updatedAt", updatedAt}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        json[it.key()] = it.value();
    }
    return json;
}

Reply listOf(ordered_json kits)
{
    return Reply::json({{"success", true}, {"data", kits}});
}

// The kits in braces: a list of one stays a list (a braced JSON value alone is a copy of it for
// some compilers and an array of it for others).
Reply listOf(std::initializer_list<ordered_json> kits)
{
    ordered_json list = ordered_json::array();
    for (const ordered_json& kit : kits) {
        list.push_back(kit);
    }
    return listOf(std::move(list));
}

Reply saved(const ordered_json& kit)
{
    return Reply::json({{"success", true}, {"data", kit}});
}

bool answer(OverlayHost* host, const char* button)
{
    ElegantDialogSurface* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = host->findChild<ElegantDialogSurface*>()); },
                         2000)) {
        return false;
    }
    auto* found = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button));
    if (!found) {
        return false;
    }
    found->click();
    return true;
}

// The form the page shows: the page hides what it replaces (a list, a form's content), which
// then stays until its deletion runs on a later turn of the event loop.
BrandKitEditor* form(const BrandKitPage* page, const QString& key)
{
    const auto replaced = [page](const QWidget* widget) {
        for (; widget && widget != page; widget = widget->parentWidget()) {
            if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                return true;
            }
        }
        return false;
    };
    const QList<BrandKitEditor*> forms =
        page->findChildren<BrandKitEditor*>(QStringLiteral("editor-") + key);
    for (BrandKitEditor* candidate : forms) {
        if (!replaced(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

ElegantTextField* field(const BrandKitPage* page, const QString& key, const char* name)
{
    BrandKitEditor* editor = form(page, key);
    return editor ? editor->findChild<ElegantTextField*>(QString::fromLatin1(name)) : nullptr;
}

// Replaces the field's text as a user would: select everything, then type.
void retype(ElegantTextField* target, const QString& text)
{
    QWidget* editor = target->editor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    if (!text.isEmpty()) {
        QTest::keyClicks(editor, text);
    }
}

void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, 3));
}

QString bodyOf(const FakeService::RecordedRequest& request)
{
    return QString::fromStdString(request.json().dump());
}

QString slotStatus(const BrandKitPage* page, const QString& key, const char* slot)
{
    BrandKitEditor* editor = form(page, key);
    QWidget* card = editor
                        ? editor->findChild<QWidget*>(QStringLiteral("slot_") + QLatin1String(slot))
                        : nullptr;
    auto* label = card ? card->findChild<StyledTextLabel*>(QStringLiteral("slotStatus")) : nullptr;
    return label ? label->text() : QStringLiteral("<no status>");
}

} // namespace BrandKitPageTest

class TestBrandKitPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_went.clear();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_went.append(location); });
        QVERIFY(m_dir.isValid());
    }

    void cleanup()
    {
        BrandKitEditor::setFilePicker({});
        NavigationSink::instance().setHandler({});
        m_fixture.tearDown();
    }

    void permissions_data()
    {
        QTest::addColumn<bool>("manage");
        QTest::newRow("may manage kits") << true;
        QTest::newRow("may only view kits") << false;
    }
    // The default kit comes first, then newest first; without "brand_kit_management" there is
    // no "More", no "Add brand kit" and an opened kit is read-only.
    void permissions()
    {
        QFETCH(bool, manage);
        m_fixture.fake().on(
            "GET", QStringLiteral("/brand-kits"),
            BrandKitPageTest::listOf(
                {BrandKitPageTest::kit("old", "Old", false, "2026-01-01T00:00:00Z"),
                 BrandKitPageTest::kit("new", "New", false, "2026-03-01T00:00:00Z"),
                 BrandKitPageTest::kit("def", "House", true, "2025-01-01T00:00:00Z")}));
        BrandKitPage::Environment environment;
        environment.hasPermission = [manage](const QString& key) {
            return key == QLatin1String("brand_kit_management") && manage;
        };
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()), environment);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QStringList ids;
        for (const BrandKit& entry : page->kits()) {
            ids.append(entry.id());
        }
        QCOMPARE(ids, (QStringList{"def", "new", "old"}));
        QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("kitMore")).size(), manage ? 3 : 0);
        QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("kitDefaultChip")).size(), 1);
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("addBrandKit")) != nullptr, manage);

        TestAwait::awaitTask(page->toggleExpand(QStringLiteral("new")));
        QVERIFY(BrandKitPageTest::form(page, QStringLiteral("new")));
        BrandKitEditor* editor = BrandKitPageTest::form(page, QStringLiteral("new"));
        QCOMPARE(editor->findChild<QWidget*>(QStringLiteral("kitSave")) != nullptr, manage);
        QCOMPARE(editor->findChild<QWidget*>(QStringLiteral("kitDefault")) != nullptr, manage);
        QCOMPARE(BrandKitPageTest::field(page, QStringLiteral("new"), "kitName")->isEnabled(),
                 manage);
        QCOMPARE(BrandKitPageTest::slotStatus(page, QStringLiteral("new"), "logo"),
                 manage ? QStringLiteral("Tap to upload  |  PNG or SVG")
                        : QStringLiteral("PNG or SVG"));
        QCOMPARE(editor->findChild<QWidget*>(QStringLiteral("fontHint")) != nullptr, manage);
        if (!manage) {
            // Nothing reacts: the menu actions refuse too.
            TestAwait::awaitTask(page->setDefault(QStringLiteral("new")));
            QCOMPARE(m_fixture.fake().requestsTo("PATCH", QStringLiteral("/brand-kits/new")).size(),
                     qsizetype(0));
        }
    }

    // An empty list shows the empty card; the new form replaces it; a blank name sends
    // nothing; a create sends its keys in order, closes the form and lists the kit.
    void createsANewKit()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/brand-kits"),
            QList<FakeService::Reply>{BrandKitPageTest::listOf(ordered_json::array()),
                                      BrandKitPageTest::listOf({BrandKitPageTest::kit(
                                          "k9", "Acme", false, "2026-04-01T00:00:00Z")})});
        m_fixture.fake().on("POST", QStringLiteral("/brand-kits"),
                            BrandKitPageTest::saved(BrandKitPageTest::kit("k9", "Acme", false,
                                                                          "2026-04-01T00:00:00Z")));
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("brandKitEmpty")));
        page->openNewForm();
        QTRY_VERIFY(!page->findChild<QWidget*>(QStringLiteral("brandKitEmpty")));
        QTRY_VERIFY(!page->findChild<QWidget*>(QStringLiteral("addBrandKit")));
        QVERIFY(BrandKitPageTest::form(page, BrandKitPage::kNewKey));

        BrandKitPageTest::retype(BrandKitPageTest::field(page, BrandKitPage::kNewKey, "kitName"),
                                 QStringLiteral("   "));
        TestAwait::awaitTask(page->saveKit(BrandKitPage::kNewKey));
        QCOMPARE(shownToastTitles(),
                 QStringList{QStringLiteral("Give this kit a name before saving.")});
        QCOMPARE(m_fixture.fake().requestsTo("POST", QStringLiteral("/brand-kits")).size(),
                 qsizetype(0));

        BrandKitPageTest::retype(BrandKitPageTest::field(page, BrandKitPage::kNewKey, "kitName"),
                                 QStringLiteral(" Acme "));
        BrandKitPageTest::retype(BrandKitPageTest::field(page, BrandKitPage::kNewKey, "kitAccent"),
                                 QStringLiteral("red "));
        BrandKitPageTest::retype(
            BrandKitPageTest::field(page, BrandKitPage::kNewKey, "kitBodyFont"),
            QStringLiteral("Inter"));
        BrandKitPageTest::retype(
            BrandKitPageTest::field(page, BrandKitPage::kNewKey, "kitHouseTone"),
            QStringLiteral("Warm"));
        BrandKitEditorState* state = page->editor(BrandKitPage::kNewKey);
        state->fontLicenseAttested = true;
        state->designLanguage = QStringLiteral("sharp-minimal");
        state->deckTemplateFileId = QStringLiteral("f-deck");
        TestAwait::awaitTask(page->saveKit(BrandKitPage::kNewKey));
        const auto posts = m_fixture.fake().requestsTo("POST", QStringLiteral("/brand-kits"));
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(BrandKitPageTest::bodyOf(posts.first()),
                 QStringLiteral(
                     R"({"name":"Acme","isDefault":false,"deckTemplateFileId":"f-deck",)"
                     R"("brandColors":{"accent":"red"},"bodyFont":"Inter","houseTone":"Warm",)"
                     R"("designLanguage":"sharp-minimal"})"));
        QVERIFY(!page->editor(BrandKitPage::kNewKey));
        QVERIFY(!page->expanded().contains(BrandKitPage::kNewKey));
        QCOMPARE(page->kits().first().id(), QStringLiteral("k9"));
        QVERIFY(shownToastTitles().contains(QStringLiteral("\"Acme\" created.")));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().requestsTo("GET", QStringLiteral("/brand-kits")).size(), qsizetype(2),
            5000);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("addBrandKit")));
    }

    // Clearing the logo, the colours and the house tone of a stored kit sends each as null, so
    // the service clears them; the card stays open and clean.
    void updateSendsClearedValuesAsNull()
    {
        const ordered_json stored =
            BrandKitPageTest::kit("k1", "Main", false, "2026-01-01T00:00:00Z",
                                  {{"logoFileId", "f-logo"},
                                   {"brandColors", {{"primary", "#112233"}}},
                                   {"houseTone", "Warm"},
                                   {"legalFooter", "(c) Main"}});
        m_fixture.fake().on("GET", QStringLiteral("/brand-kits"),
                            BrandKitPageTest::listOf({stored}));
        m_fixture.fake().on("PATCH", QStringLiteral("/brand-kits/k1"),
                            BrandKitPageTest::saved(BrandKitPageTest::kit("k1", "Main", false,
                                                                          "2026-02-01T00:00:00Z")));
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1400)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        TestAwait::awaitTask(page->toggleExpand(QStringLiteral("k1")));
        QCOMPARE(BrandKitPageTest::slotStatus(page, QStringLiteral("k1"), "logo"),
                 QStringLiteral("Uploaded"));
        auto* clear = BrandKitPageTest::form(page, QStringLiteral("k1"))
                          ->findChild<QAbstractButton*>(QStringLiteral("slotClear_logo"));
        QVERIFY(clear);
        clear->click();
        QTRY_COMPARE(BrandKitPageTest::slotStatus(page, QStringLiteral("k1"), "logo"),
                     QStringLiteral("Tap to upload  |  PNG or SVG"));
        BrandKitPageTest::retype(BrandKitPageTest::field(page, QStringLiteral("k1"), "kitPrimary"),
                                 QString());
        BrandKitPageTest::retype(
            BrandKitPageTest::field(page, QStringLiteral("k1"), "kitHouseTone"), QString());
        QVERIFY(page->hasUnsavedEdits());
        TestAwait::awaitTask(page->saveKit(QStringLiteral("k1")));
        const auto patches = m_fixture.fake().requestsTo("PATCH", QStringLiteral("/brand-kits/k1"));
        QCOMPARE(patches.size(), qsizetype(1));
        QCOMPARE(
            BrandKitPageTest::bodyOf(patches.first()),
            QStringLiteral(R"({"name":"Main","isDefault":false,"logoFileId":null,)"
                           R"("brandColors":null,"legalFooter":"(c) Main","houseTone":null})"));
        QVERIFY(page->editor(QStringLiteral("k1")));
        QVERIFY(!page->hasUnsavedEdits());
        QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("\"Main\" saved.")});
    }

    // Whitespace is no edit; a real edit asks before the card closes; Cancel keeps it, Discard
    // drops it; a failed save keeps the form open with its values.
    void closingAndFailedSaves()
    {
        m_fixture.fake().on("GET", QStringLiteral("/brand-kits"),
                            BrandKitPageTest::listOf({BrandKitPageTest::kit(
                                "k1", "Main", true, "2026-01-01T00:00:00Z",
                                {{"brandColors", {{"secondary", "#FFFFFF"}}}})}));
        m_fixture.fake().on("PATCH", QStringLiteral("/brand-kits/k1"),
                            FakeService::Reply::json({{"message", "boom"}}, 500));
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1400)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        const QString id = QStringLiteral("k1");
        TestAwait::awaitTask(page->toggleExpand(id));
        BrandKitPageTest::retype(BrandKitPageTest::field(page, id, "kitName"),
                                 QStringLiteral("Main   "));
        QVERIFY(!page->hasUnsavedEdits());
        TestAwait::awaitTask(page->toggleExpand(id));
        QVERIFY(!page->expanded().contains(id));
        QVERIFY(!host->findChild<ElegantDialogSurface*>());

        TestAwait::awaitTask(page->toggleExpand(id));
        BrandKitPageTest::retype(BrandKitPageTest::field(page, id, "kitSecondary"),
                                 QStringLiteral("#000000"));
        AsyncErrors::detach(page->toggleExpand(id));
        QVERIFY(BrandKitPageTest::answer(host.get(), "dialogCancel"));
        QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        QVERIFY(page->expanded().contains(id));
        QCOMPARE(page->editor(id)->secondaryColor, QStringLiteral("#000000"));

        TestAwait::awaitTask(page->saveKit(id));
        QCOMPARE(shownToastTitles().last(), QStringLiteral("Could not save. Please try again."));
        QVERIFY(page->editor(id));
        QVERIFY(!page->editor(id)->saving);
        QCOMPARE(page->editor(id)->secondaryColor, QStringLiteral("#000000"));
        QTRY_VERIFY(BrandKitPageTest::form(page, id)
                        ->findChild<PrimaryButton*>(QStringLiteral("kitSave"))
                        ->isEnabled());

        AsyncErrors::detach(page->toggleExpand(id));
        QVERIFY(BrandKitPageTest::answer(host.get(), "dialogDiscard"));
        QTRY_VERIFY(!page->expanded().contains(id));
        TestAwait::awaitTask(page->toggleExpand(id));
        QCOMPARE(page->editor(id)->secondaryColor, QStringLiteral("#FFFFFF"));
    }

    // A form keeps its working copy for as long as it exists: the page drops its own copy when
    // a kit closes, while the replaced form is only deleted on a later turn of the event loop,
    // and an edit reaching it in between must land in memory that is still its own.
    void aFormKeepsItsWorkingCopyUntilItIsDeleted()
    {
        auto state = std::make_shared<BrandKitEditorState>();
        state->name = QStringLiteral("Main");
        const std::weak_ptr<BrandKitEditorState> watched = state;
        BrandKitEditor::Options options;
        options.state = std::move(state);
        auto form = std::make_unique<BrandKitEditor>(options);
        options = {};
        form->resize(900, 1200);
        form->show();
        QVERIFY(!watched.expired());

        auto* name = form->findChild<ElegantTextField*>(QStringLiteral("kitName"));
        QVERIFY(name);
        BrandKitPageTest::retype(name, QStringLiteral("Renamed"));
        QVERIFY(!watched.expired());
        QCOMPARE(watched.lock()->name, QStringLiteral("Renamed"));

        form.reset();
        QVERIFY(watched.expired());
    }

    // While a save runs, Save shows a spinner and both actions are off; they come back after.
    void savingLocksTheActions()
    {
        m_fixture.fake().on("GET", QStringLiteral("/brand-kits"),
                            BrandKitPageTest::listOf({BrandKitPageTest::kit(
                                "k1", "Main", false, "2026-01-01T00:00:00Z")}));
        m_fixture.fake().on("PATCH", QStringLiteral("/brand-kits/k1"),
                            BrandKitPageTest::saved(
                                BrandKitPageTest::kit("k1", "Main", false, "2026-02-01T00:00:00Z"))
                                .withDelay(std::chrono::milliseconds(300)));
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1400)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        TestAwait::awaitTask(page->toggleExpand(QStringLiteral("k1")));
        AsyncErrors::detach(page->saveKit(QStringLiteral("k1")));
        QTRY_VERIFY(BrandKitPageTest::form(page, QStringLiteral("k1"))
                        ->findChild<QWidget*>(QStringLiteral("kitSaveSpinner")));
        BrandKitEditor* locked = BrandKitPageTest::form(page, QStringLiteral("k1"));
        QVERIFY(!locked->findChild<QAbstractButton*>(QStringLiteral("kitSave"))->isEnabled());
        QVERIFY(!locked->findChild<QAbstractButton*>(QStringLiteral("kitCancel"))->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!page->editor(QStringLiteral("k1"))->saving, 5000);
        QTRY_VERIFY(!BrandKitPageTest::form(page, QStringLiteral("k1"))
                         ->findChild<QWidget*>(QStringLiteral("kitSaveSpinner")));
        QVERIFY(BrandKitPageTest::form(page, QStringLiteral("k1"))
                    ->findChild<QAbstractButton*>(QStringLiteral("kitCancel"))
                    ->isEnabled());
    }

    // Leaving with two dirty forms and Save saves both in the order they were opened, then goes
    // to "/profile" (nothing to pop).
    void leavingSavesDirtyFormsInOrder()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/brand-kits"),
            BrandKitPageTest::listOf(
                {BrandKitPageTest::kit("a", "Alpha", false, "2026-03-01T00:00:00Z"),
                 BrandKitPageTest::kit("b", "Beta", false, "2026-02-01T00:00:00Z"),
                 BrandKitPageTest::kit("c", "Gamma", false, "2026-01-01T00:00:00Z")}));
        m_fixture.fake().on("PATCH", QStringLiteral("/brand-kits/*"),
                            BrandKitPageTest::saved(
                                BrandKitPageTest::kit("x", "X", false, "2026-05-01T00:00:00Z")));
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        TestAwait::awaitTask(page->handleBackPress());
        QCOMPARE(m_went, QStringList{QStringLiteral("/profile")});
        m_went.clear();

        TestAwait::awaitTask(page->toggleExpand(QStringLiteral("c")));
        TestAwait::awaitTask(page->toggleExpand(QStringLiteral("b")));
        TestAwait::awaitTask(page->toggleExpand(QStringLiteral("a")));
        page->editor(QStringLiteral("c"))->houseTone = QStringLiteral("Plain");
        page->editor(QStringLiteral("a"))->bodyFont = QStringLiteral("Inter");
        AsyncErrors::detach(page->handleBackPress());
        QVERIFY(BrandKitPageTest::answer(host.get(), "dialogSave"));
        QTRY_COMPARE_WITH_TIMEOUT(m_went, QStringList{QStringLiteral("/profile")}, 5000);
        QStringList paths;
        for (const auto& request : m_fixture.fake().requests()) {
            if (request.method == "PATCH") {
                paths.append(request.path);
            }
        }
        QCOMPARE(paths, (QStringList{"/brand-kits/c", "/brand-kits/a"}));
    }

    // The menu offers "Set as default" only for other kits; a refused remove keeps the card.
    void menuDefaultAndRemove()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/brand-kits"),
            BrandKitPageTest::listOf(
                {BrandKitPageTest::kit("a", "Alpha", true, "2026-03-01T00:00:00Z"),
                 BrandKitPageTest::kit("b", "Beta", false, "2026-02-01T00:00:00Z")}));
        m_fixture.fake().on("PATCH", QStringLiteral("/brand-kits/b"),
                            BrandKitPageTest::saved(
                                BrandKitPageTest::kit("b", "Beta", true, "2026-05-01T00:00:00Z")));
        m_fixture.fake().on(
            "DELETE", QStringLiteral("/brand-kits/b"),
            QList<FakeService::Reply>{FakeService::Reply::json({{"success", false}}),
                                      FakeService::Reply::json({{"success", true}})});
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        const auto labels = [&host] {
            QStringList out;
            if (auto* menu = host->findChild<ElegantPopupMenu*>()) {
                for (const ElegantPopupItem& item : menu->items()) {
                    out.append(item.label);
                }
            }
            return out;
        };
        // The kits' rows are shown a pass of the event loop after they are laid out.
        QTRY_COMPARE(
            [page] {
                const auto buttons = page->findChildren<QWidget*>(QStringLiteral("kitMore"));
                return std::count_if(buttons.begin(), buttons.end(),
                                     [](const QWidget* button) { return button->isVisible(); });
            }(),
            2);
        page->openKitMenu(QStringLiteral("a"));
        QTRY_COMPARE(labels(), (QStringList{"Edit", "Remove"}));
        QTest::keyClick(host->findChild<ElegantPopupMenu*>(), Qt::Key_Escape);
        QTRY_VERIFY(!host->findChild<ElegantPopupMenu*>());
        page->openKitMenu(QStringLiteral("b"));
        QTRY_COMPARE(labels(), (QStringList{"Edit", "Set as default", "Remove"}));
        QTest::keyClick(host->findChild<ElegantPopupMenu*>(), Qt::Key_Escape);

        TestAwait::awaitTask(page->setDefault(QStringLiteral("b")));
        const auto patches = m_fixture.fake().requestsTo("PATCH", QStringLiteral("/brand-kits/b"));
        QCOMPARE(patches.size(), qsizetype(1));
        QCOMPARE(BrandKitPageTest::bodyOf(patches.first()),
                 QStringLiteral(R"({"isDefault":true})"));
        QVERIFY(
            shownToastTitles().contains(QStringLiteral("\"Beta\" is now your default brand kit.")));

        TestAwait::awaitTask(page->toggleExpand(QStringLiteral("b")));
        AsyncErrors::detach(page->deleteKit(QStringLiteral("b")));
        QVERIFY(BrandKitPageTest::answer(host.get(), "dialogConfirm"));
        QTRY_VERIFY(shownToastTitles().contains(
            QStringLiteral("Could not remove the kit. Please try again.")));
        QVERIFY(page->editor(QStringLiteral("b")));
        AsyncErrors::detach(page->deleteKit(QStringLiteral("b")));
        QVERIFY(BrandKitPageTest::answer(host.get(), "dialogConfirm"));
        QTRY_VERIFY(shownToastTitles().contains(QStringLiteral("\"Beta\" removed.")));
        QVERIFY(!page->editor(QStringLiteral("b")));
    }

    void slotUploads_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("toast");
        QTest::newRow("data.successful[0].id")
            << QByteArray(R"({"data":{"successful":[{"id":"f1"},{"id":"f2"}]}})") << "f1"
            << "";
        QTest::newRow("data[0].id") << QByteArray(R"({"data":[{"id":"f3"}]})") << "f3"
                                    << "";
        QTest::newRow("[0].id") << QByteArray(R"([{"id":"f4"}])") << "f4"
                                << "";
        QTest::newRow("no id") << QByteArray(R"({"ok":true})") << ""
                               << "Upload failed. Please try again.";
    }
    // A tapped slot uploads the picked file ("LOGO.PNG" as image/png) and keeps the id from
    // any of the three reply shapes; a reply without one leaves the slot empty with a toast.
    void slotUploads()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, id);
        QFETCH(QString, toast);
        const QString path = m_dir.filePath(QStringLiteral("LOGO.PNG"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PNGDATA");
        }
        QStringList asked;
        BrandKitEditor::setFilePicker(
            [&asked, path](QWidget*, const BrandKitEditor::PickRequest& request) {
                asked = request.extensions;
                return QStringList{path};
            });
        m_fixture.fake().on("GET", QStringLiteral("/brand-kits"),
                            BrandKitPageTest::listOf(ordered_json::array()));
        m_fixture.fake().on("POST", QStringLiteral("/upload/multiple"),
                            FakeService::Reply::bytes(reply, 200, "application/json"));
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1400)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        page->openNewForm();
        QWidget* slot = BrandKitPageTest::form(page, BrandKitPage::kNewKey)
                            ->findChild<QWidget*>(QStringLiteral("slot_logo"));
        QVERIFY(slot);
        BrandKitPageTest::tap(slot);
        QCOMPARE(asked, (QStringList{"png", "svg", "jpg", "jpeg", "webp"}));
        QTRY_VERIFY_WITH_TIMEOUT(
            !page->editor(BrandKitPage::kNewKey)->isUploading(QStringLiteral("logo")), 5000);
        const auto uploads =
            m_fixture.fake().requestsTo("POST", QStringLiteral("/upload/multiple"));
        QCOMPARE(uploads.size(), qsizetype(1));
        QVERIFY(uploads.first().body.contains("filename=\"LOGO.PNG\"\r\nContent-Type: image/png"));
        const std::optional<QString>& stored = page->editor(BrandKitPage::kNewKey)->logoFileId;
        QCOMPARE(stored.value_or(QString()), id);
        QCOMPARE(BrandKitPageTest::slotStatus(page, BrandKitPage::kNewKey, "logo"),
                 id.isEmpty() ? QStringLiteral("Tap to upload  |  PNG or SVG")
                              : QStringLiteral("Uploaded"));
        QCOMPARE(shownToastTitles(), toast.isEmpty() ? QStringList() : QStringList{toast});
        if (!id.isEmpty()) {
            // A slot holding a file takes no BrandKitPageTest::tap: a replacement needs a clear
            // first.
            BrandKitPageTest::tap(BrandKitPageTest::form(page, BrandKitPage::kNewKey)
                                      ->findChild<QWidget*>(QStringLiteral("slot_logo")));
            QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
            QCOMPARE(m_fixture.fake().requestsTo("POST", QStringLiteral("/upload/multiple")).size(),
                     qsizetype(1));
        }
    }

    // Fonts need the attestation; three picked, the second refused: the first is listed, the
    // third never sent, one toast with the service's message.
    void fontBatchStopsAtTheFirstFailure()
    {
        QStringList paths;
        for (const char* name : {"a.ttf", "b.woff2", "c.otf"}) {
            paths.append(m_dir.filePath(QString::fromLatin1(name)));
            QFile file(paths.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("FONT");
        }
        BrandKitEditor::setFilePicker(
            [paths](QWidget*, const BrandKitEditor::PickRequest& request) {
                return request.multiple ? paths : QStringList();
            });
        m_fixture.fake().on("GET", QStringLiteral("/brand-kits"),
                            BrandKitPageTest::listOf(ordered_json::array()));
        m_fixture.fake().on(
            "POST", QStringLiteral("/upload/multiple"),
            QList<FakeService::Reply>{
                FakeService::Reply::json({{"data", {{"successful", {{{"id", "font-1"}}}}}}}),
                FakeService::Reply::json({{"message", "Font rejected."}}, 422),
                FakeService::Reply::json({{"data", {{"successful", {{{"id", "font-3"}}}}}}})});
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1400)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        page->openNewForm();
        auto* add = BrandKitPageTest::form(page, BrandKitPage::kNewKey)
                        ->findChild<QAbstractButton*>(QStringLiteral("addFonts"));
        QVERIFY(add && !add->isEnabled());
        QVERIFY(BrandKitPageTest::form(page, BrandKitPage::kNewKey)
                    ->findChild<QWidget*>(QStringLiteral("fontHint")));
        auto* tick = BrandKitPageTest::form(page, BrandKitPage::kNewKey)
                         ->findChild<QWidget*>(QStringLiteral("fontAttest"));
        QVERIFY(tick);
        BrandKitPageTest::tap(tick);
        QTRY_VERIFY(page->editor(BrandKitPage::kNewKey)->fontLicenseAttested);
        QTRY_VERIFY(!BrandKitPageTest::form(page, BrandKitPage::kNewKey)
                         ->findChild<QWidget*>(QStringLiteral("fontHint")));
        add = BrandKitPageTest::form(page, BrandKitPage::kNewKey)
                  ->findChild<QAbstractButton*>(QStringLiteral("addFonts"));
        QVERIFY(add && add->isEnabled());
        add->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            !page->editor(BrandKitPage::kNewKey)->isUploading(QStringLiteral("font")), 5000);
        QCOMPARE(page->editor(BrandKitPage::kNewKey)->fontFileIds,
                 QStringList{QStringLiteral("font-1")});
        QCOMPARE(m_fixture.fake().requestsTo("POST", QStringLiteral("/upload/multiple")).size(),
                 qsizetype(2));
        QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("Font rejected.")});
        QVERIFY(m_fixture.fake()
                    .requestsTo("POST", QStringLiteral("/upload/multiple"))
                    .last()
                    .body.contains("font/woff2"));
        QVERIFY(BrandKitPageTest::form(page, BrandKitPage::kNewKey)
                    ->findChild<QWidget*>(QStringLiteral("fontRow_0")));
        QVERIFY(!BrandKitPageTest::form(page, BrandKitPage::kNewKey)
                     ->findChild<QWidget*>(QStringLiteral("fontRow_1")));
    }

    // The deck style: "Soft" for a kit without one, choosing it leaves the kit clean; the
    // Default toggle only changes the working copy.
    void deckStyleAndDefaultToggle()
    {
        m_fixture.fake().on("GET", QStringLiteral("/brand-kits"),
                            BrandKitPageTest::listOf({BrandKitPageTest::kit(
                                "k1", "Main", false, "2026-01-01T00:00:00Z")}));
        auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1400)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        TestAwait::awaitTask(page->toggleExpand(QStringLiteral("k1")));
        BrandKitPageTest::tap(BrandKitPageTest::form(page, QStringLiteral("k1"))
                                  ->findChild<QWidget*>(QStringLiteral("deck_soft-clay")));
        QVERIFY(!page->hasUnsavedEdits());
        QVERIFY(!page->editor(QStringLiteral("k1"))->designLanguage);
        BrandKitPageTest::tap(BrandKitPageTest::form(page, QStringLiteral("k1"))
                                  ->findChild<QWidget*>(QStringLiteral("deck_sharp-minimal")));
        QTRY_COMPARE(page->editor(QStringLiteral("k1"))->designLanguage.value_or(QString()),
                     QStringLiteral("sharp-minimal"));
        QVERIFY(page->hasUnsavedEdits());
        auto* toggle = BrandKitPageTest::form(page, QStringLiteral("k1"))
                           ->findChild<ElegantSwitch*>(QStringLiteral("kitDefault"));
        QVERIFY(toggle);
        BrandKitPageTest::tap(toggle);
        QTRY_VERIFY(page->editor(QStringLiteral("k1"))->isDefault);
        QCOMPARE(m_fixture.fake().requestsTo("PATCH", QStringLiteral("/brand-kits/k1")).size(),
                 qsizetype(0));
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        m_fixture.fake().on(
            "GET", QStringLiteral("/brand-kits"),
            BrandKitPageTest::listOf(
                {BrandKitPageTest::kit(
                     "k1", "Coimbatore South campaign", true, "2026-01-01T00:00:00Z",
                     {{"logoFileId", "f-logo"},
                      {"fontFileIds", {"f1", "f2"}},
                      {"fontLicenseAttested", true},
                      {"brandColors", {{"primary", "#1F3A5F"}, {"accent", "#D97548"}}},
                      {"bodyFont", "Inter"},
                      {"houseTone", "Plain-spoken, local, hopeful."}}),
                 BrandKitPageTest::kit("k2", "Summer line", false, "2026-02-01T00:00:00Z")}));
        const QList<std::pair<QString, bool>> shots{
            {QStringLiteral("brand_kit_page_"), true},
            {QStringLiteral("brand_kit_page_read_only_"), false}};
        for (const auto& [name, manage] : shots) {
            BrandKitPage::Environment environment;
            environment.hasPermission = [manage = manage](const QString&) { return manage; };
            auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()), environment);
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 1500)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
            TestAwait::awaitTask(page->toggleExpand(QStringLiteral("k1")));
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), name + Gallery::tag(dark, 1.0), QSize(1100, 1500))
                         .isEmpty());
        }
        m_fixture.fake().on("GET", QStringLiteral("/brand-kits"),
                            BrandKitPageTest::listOf(ordered_json::array()));
        {
            auto* page = new BrandKitPage(BrandKitRepository(DioClient::instance()));
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 700)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(),
                                   QStringLiteral("brand_kit_empty_") + Gallery::tag(dark, 1.0),
                                   QSize(1100, 700))
                         .isEmpty());
            page->openNewForm();
            page->editor(BrandKitPage::kNewKey)
                ->uploading.insert(QStringLiteral("letterhead"), true);
            page->editor(BrandKitPage::kNewKey)->saving = true;
            page->editor(BrandKitPage::kNewKey)->name = QStringLiteral("Summer line");
            page->openNewForm();
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(),
                                   QStringLiteral("brand_kit_new_") + Gallery::tag(dark, 1.0),
                                   QSize(1100, 1400))
                         .isEmpty());
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
    QStringList m_went;
    QTemporaryDir m_dir;
};

KELD_TEST(TestBrandKitPage);
#include "tst_brand_kit_page.moc"
