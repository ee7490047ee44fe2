#include "support/finish_animations.h"
#include "support/await_task.h"
#include "support/replies_read.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/app_wide/ui_bridge.h"
#include "services/tst_dio_client_support.h"

#include "pages/profile/help_hub_page.h"
#include "pages/profile/operated_subject_dialogs.h"
#include "pages/profile/operates_subjects_page.h"
#include "pages/profile/playbook_library_page.h"
#include "pages/profile/playbooks_setup_page.h"
#include "services/app_wide/entity_refresh_bus.h"
#include "state/floating_composer_session.h"
#include "state/scope_context_view_model.h"
#include "theme/app_theme.h"
#include "theme/ui/band_box.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/text_controller.h"
#include "utils/timestamp.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace KnowledgePagesTest {

ordered_json note(const std::string& id, const std::string& content, ordered_json playbookTags,
                  const std::string& updatedAt,
                  ordered_json tags = ordered_json::array({"playbook:rule"}))
{
    return {{"id", id},           {"title", "Rule " + id},  {"content", content},
            {"tags", tags},       {"isPrivate", false},     {"playbookTags", playbookTags},
            {"isPlaybook", true}, {"updatedAt", updatedAt}, {"createdAt", updatedAt}};
}

FakeService::Reply notesPage(ordered_json items, bool hasMore = false)
{
    return FakeService::Reply::json(
        {{"status", "success"},
         {"data", {{"items", items}, {"pagination", {{"hasMore", hasMore}}}}}});
}

// The notes in braces: a page of one note stays a list (a braced JSON value alone is a copy of
// it for some compilers and an array of it for others).
FakeService::Reply notesPage(std::initializer_list<ordered_json> notes, bool hasMore = false)
{
    ordered_json items = ordered_json::array();
    for (const ordered_json& note : notes) {
        items.push_back(note);
    }
    return notesPage(std::move(items), hasMore);
}

ElegantDialogSurface* dialogIn(OverlayHost* host)
{
    ElegantDialogSurface* dialog = nullptr;
    (void)QTest::qWaitFor([&] { return (dialog = host->findChild<ElegantDialogSurface*>()); },
                          2000);
    return dialog;
}

void typeInto(ElegantTextField* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field->editor())) {
        line->setFocus();
        QTest::keyClicks(line, text);
    }
}

ordered_json subject(const std::string& id, const std::string& name, const char* category)
{
    ordered_json json{{"id", id}, {"name", name}};
    if (category) {
        json["category"] = category;
    }
    return json;
}

QStringList headings(const QWidget* root, const QString& name)
{
    QStringList out;
    for (const QWidget* widget : root->findChildren<QWidget*>(name)) {
        if (const auto* label = qobject_cast<const StyledTextLabel*>(widget)) {
            out.append(label->text());
        } else {
            out.append(widget->accessibleName());
        }
    }
    return out;
}

// The shown button `name` under `root` (a part being replaced is hidden until it goes).
TopBarIconButton* shownButton(const QWidget* root, const QString& name)
{
    for (TopBarIconButton* button : root->findChildren<TopBarIconButton*>(name)) {
        if (button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

QStringList popupLabels(const OverlayHost* host)
{
    QStringList labels;
    if (const auto* menu = host->findChild<ElegantPopupMenu*>()) {
        for (const ElegantPopupItem& item : menu->items()) {
            labels.append(item.label);
        }
    }
    return labels;
}

} // namespace KnowledgePagesTest

class TestKnowledgePages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
    }

    void cleanup() { m_fixture.tearDown(); }

    // Buckets in the fixed order, newest first; the first non-empty section opens once; a goals
    // change reloads silently.
    void playbooksBuckets()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/notes"),
            QList<FakeService::Reply>{
                KnowledgePagesTest::notesPage(
                    {KnowledgePagesTest::note("a", "Post before noon", {"growth", "retail"},
                                              "2026-01-02T10:00:00Z"),
                     KnowledgePagesTest::note("b", "Reply within a day", ordered_json::array(),
                                              "2026-01-05T10:00:00Z"),
                     KnowledgePagesTest::note("c", "Quote in rupees", {"retail"},
                                              "2026-01-03T10:00:00Z"),
                     KnowledgePagesTest::note("d", "Weekly summary", {"growth"},
                                              "2026-01-09T10:00:00Z")}),
                KnowledgePagesTest::notesPage({KnowledgePagesTest::note(
                    "b", "Reply within a day", ordered_json::array(), "2026-01-05T10:00:00Z")})});
        PlaybooksSetupPage::Environment environment;
        environment.refreshBus = &EntityRefreshBus::instance();
        auto* page = new PlaybooksSetupPage(environment);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QCOMPARE(page->buckets().keys(), (QStringList{"__playbook:general__", "growth", "retail"}));
        QStringList growth;
        for (const PlaybookNoteEntry& entry : page->buckets().value(QStringLiteral("growth"))) {
            growth.append(entry.note().id());
        }
        QCOMPARE(growth, (QStringList{"d", "a"}));
        QCOMPARE(page->expanded(), QSet<QString>{QStringLiteral("growth")});
        // Filtering opens every section with matches and counts only those.
        page->searchController()->setText(QStringLiteral("  QUOTE "));
        QVERIFY(page->isFiltering());
        QVERIFY(page->isSectionOpen(QStringLiteral("retail")));
        QCOMPARE(page->visibleEntries(QStringLiteral("retail")).size(), qsizetype(1));
        QVERIFY(page->visibleEntries(QStringLiteral("growth")).isEmpty());
        page->searchController()->setText(QString());
        page->setCategoryFilter(QStringLiteral("growth"));
        QVERIFY(page->visibleEntries(QStringLiteral("retail")).isEmpty());
        page->setCategoryFilter(std::nullopt);
        page->toggleSection(QStringLiteral("growth"));
        QVERIFY(page->expanded().isEmpty());

        // A goals change reloads without the skeleton; the sections are not opened again.
        EntityRefreshBus::instance().notifyGoalsChanged();
        QVERIFY(!page->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(page->buckets().keys(), QStringList{"__playbook:general__"},
                                  5000);
        QVERIFY(page->expanded().isEmpty());
        QCOMPARE(m_fixture.fake().requestsTo("GET", QStringLiteral("/notes")).size(), qsizetype(2));
    }

    void playbookTexts()
    {
        const auto at = [](const char* text) {
            return Timestamp::parseIso8601(QString::fromLatin1(text));
        };
        QCOMPARE(PlaybooksSetupPage::validityLine(at("2026-01-03"), at("2026-02-14")),
                 QStringLiteral("Valid from 3 Jan 2026 until 14 Feb 2026"));
        QCOMPARE(PlaybooksSetupPage::validityLine(std::nullopt, at("2026-02-14")),
                 QStringLiteral("Valid until 14 Feb 2026"));
        QCOMPARE(PlaybooksSetupPage::validityLine(std::nullopt, std::nullopt), QString());
        QCOMPARE(PlaybookLibraryPage::verticalLabel(QStringLiteral("small_business")),
                 QStringLiteral("Small Business"));
        QCOMPARE(PlaybookLibraryPage::verticalLabel(QStringLiteral("-food--retail_")),
                 QStringLiteral("Food Retail"));
        QCOMPARE(PlaybookLibraryPage::verticalLabel(QString()), QStringLiteral("Other"));
    }

    // Saving blank or unchanged text sends nothing; a save sends the unchanged title and tags;
    // "Add a playbook" seeds the composer.
    void playbookEditAndAdd()
    {
        m_fixture.fake().on("GET", QStringLiteral("/notes"),
                            KnowledgePagesTest::notesPage({KnowledgePagesTest::note(
                                "a", "Post before noon", {"growth"}, "2026-01-02T10:00:00Z")}));
        m_fixture.fake().on(
            "PUT", QStringLiteral("/notes/a"),
            FakeService::Reply::json(
                {{"status", "success"},
                 {"data", KnowledgePagesTest::note("a", "Post before 11", {"growth"},
                                                   "2026-01-10T10:00:00Z")}}));
        FloatingComposerSession composer;
        PlaybooksSetupPage::Environment environment;
        environment.composer = &composer;
        auto* page = new PlaybooksSetupPage(environment);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        page->startEditing(QStringLiteral("a"));
        page->setEditText(QStringLiteral("  Post before noon  "));
        TestAwait::awaitTask(page->saveEdit());
        QVERIFY(!page->editingId());
        page->startEditing(QStringLiteral("a"));
        page->setEditText(QStringLiteral("Post before 11"));
        TestAwait::awaitTask(page->saveEdit());
        const auto puts = m_fixture.fake().requestsTo("PUT", QStringLiteral("/notes/a"));
        QCOMPARE(puts.size(), qsizetype(1));
        QCOMPARE(
            puts.first().json().dump(),
            std::string(
                R"({"title":"Rule a","content":"Post before 11","tags":["playbook:rule"],"isPrivate":false})"));
        QCOMPARE(page->buckets().value(QStringLiteral("growth")).first().note().content(),
                 QStringLiteral("Post before 11"));
        QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("Playbook updated.")});
        page->addPlaybook();
        QCOMPARE(composer.draft(), QStringLiteral("I have a playbook: "));
        QCOMPARE(composer.focusRequests(), 1);
    }

    // A row's "More" opens its menu under that button; Edit opens the row's field.
    void playbookMoreMenu()
    {
        m_fixture.fake().on("GET", QStringLiteral("/notes"),
                            KnowledgePagesTest::notesPage({KnowledgePagesTest::note(
                                "a", "Post before noon", {"growth"}, "2026-01-02T10:00:00Z")}));
        auto* page = new PlaybooksSetupPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        TopBarIconButton* more = nullptr;
        QTRY_VERIFY((more = KnowledgePagesTest::shownButton(page, QStringLiteral("playbookMore"))));
        QCOMPARE(more->accessibleName(), QStringLiteral("More"));
        QTest::mouseClick(more, Qt::LeftButton);
        QTRY_COMPARE(KnowledgePagesTest::popupLabels(host.get()),
                     (QStringList{"Edit", "Remove this playbook"}));
        auto* menu = host->findChild<ElegantPopupMenu*>();
        QTest::mouseClick(menu->rowWidget(0), Qt::LeftButton);
        QTRY_COMPARE(page->editingId(), std::optional<QString>(QStringLiteral("a")));
    }

    // A library 500 shows the page's own card and no shared toast; a double tap imports once.
    void libraryLoadAndImport()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/notes/library"),
            QList<FakeService::Reply>{
                FakeService::Reply::json({{"message", "boom"}}, 500),
                FakeService::Reply::json(
                    {{"status", "success"},
                     {"data",
                      {{"items",
                        {{{"tag", "growth-basics"},
                          {"title", "Growth basics"},
                          {"vertical", "small_business"}},
                         {{"tag", "shelf"}, {"title", "Shelf checks"}, {"vertical", ""}},
                         {{"tag", "done"},
                          {"title", "Done one"},
                          {"vertical", "retail"},
                          {"imported", true}}}}}}})});
        m_fixture.fake().on(
            "POST", QStringLiteral("/notes/library/growth-basics/import"),
            FakeService::Reply::json(
                {{"status", "success"}, {"data", {{"noteId", "n9"}, {"created", true}}}})
                .withDelay(std::chrono::milliseconds(100)));
        auto* page = new PlaybookLibraryPage;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QCOMPARE(page->error(), std::optional<QString>(QStringLiteral(
                                    "Could not load the playbook library. Tap to retry.")));
        QVERIFY(m_fixture.m_toasts.isEmpty());
        QVERIFY(shownToastTitles().isEmpty());
        TestAwait::awaitTask(page->load(true));
        QVERIFY(!page->error());
        QCOMPARE(PlaybookLibraryPage::verticalOrder(page->entries()),
                 (QStringList{"small_business", "retail", ""}));
        page->searchController()->setText(QStringLiteral("RETAIL"));
        QCOMPARE(page->filteredEntries().size(), qsizetype(1));
        page->searchController()->setText(QString());
        page->setVerticalFilter(QString());
        QCOMPARE(page->filteredEntries().first().tag(), QStringLiteral("shelf"));
        page->setVerticalFilter(std::nullopt);

        auto first = page->importEntry(QStringLiteral("growth-basics"));
        auto second = page->importEntry(QStringLiteral("growth-basics"));
        auto third = page->importEntry(QStringLiteral("done"));
        TestAwait::awaitTask(std::move(second));
        TestAwait::awaitTask(std::move(third));
        TestAwait::awaitTask(std::move(first));
        QCOMPARE(m_fixture.fake()
                     .requestsTo("POST", QStringLiteral("/notes/library/growth-basics/import"))
                     .size(),
                 qsizetype(1));
        QVERIFY(m_fixture.fake()
                    .requestsTo("POST", QStringLiteral("/notes/library/done/import"))
                    .isEmpty());
        QVERIFY(page->entries().first().imported());
        QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("Added to your playbooks.")});
    }

    // The reader: the title from the detail, "Other" without an entry, one import per tap
    // burst, and its back control reports the import.
    void reader()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/notes/library/growth-basics"),
            FakeService::Reply::json(
                {{"status", "success"},
                 {"data", {{"title", " Growth basics "}, {"content", "Intro\n## One\nText"}}}}));
        m_fixture.fake().on("POST", QStringLiteral("/notes/library/growth-basics/import"),
                            FakeService::Reply::json({{"status", "error"}}));
        auto* page = new PlaybookReadPage(QStringLiteral("growth-basics"), std::nullopt);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QCOMPARE(page->title(), QStringLiteral("Growth basics"));
        QCOMPARE(page->verticalChip(), QStringLiteral("Other"));
        auto one = page->importPlaybook();
        auto two = page->importPlaybook();
        TestAwait::awaitTask(std::move(two));
        TestAwait::awaitTask(std::move(one));
        QCOMPARE(m_fixture.fake()
                     .requestsTo("POST", QStringLiteral("/notes/library/growth-basics/import"))
                     .size(),
                 qsizetype(1));
        QVERIFY(!page->isImported());
        QCOMPARE(shownToastTitles(),
                 QStringList{QStringLiteral("Couldn't add this playbook. Please try again.")});
        bool reported = true;
        connect(page, &PlaybookReadPage::closed, this, [&](bool imported) { reported = imported; });
        page->goBack();
        QVERIFY(!reported);
    }

    // A failed read shows its warning and "Retry" under it; Retry reads again and shows the
    // playbook.
    void readerFailedRead()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/notes/library/growth-basics"),
            QList<FakeService::Reply>{
                FakeService::Reply::json({{"message", "boom"}}, 500),
                FakeService::Reply::json(
                    {{"status", "success"},
                     {"data", {{"title", "Growth basics"}, {"content", "Intro\n## One\nText"}}}})});
        auto* page = new PlaybookReadPage(QStringLiteral("growth-basics"), std::nullopt);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(
            page->findChild<QWidget*>(QStringLiteral("readerRetry")) != nullptr, 5000);
        auto* message = page->findChild<StyledTextLabel*>(QStringLiteral("playbookError"));
        QVERIFY(message);
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Couldn't load this playbook. Try again."));
        auto* retry = page->findChild<QWidget*>(QStringLiteral("readerRetry"));
        QVERIFY(retry->isVisible());
        // The button stands under the warning, at its left edge.
        const QRect said(message->mapTo(page, QPoint(0, 0)), message->size());
        const QRect at(retry->mapTo(page, QPoint(0, 0)), retry->size());
        QVERIFY2(at.top() > said.bottom(), "Retry stands under the message");
        QVERIFY2(at.left() < said.left(), "Retry stands at the card's left edge");
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading() && !page->error(), 5000);
        QCOMPARE(page->title(), QStringLiteral("Growth basics"));
        QCOMPARE(m_fixture.fake()
                     .requestsTo("GET", QStringLiteral("/notes/library/growth-basics"))
                     .size(),
                 qsizetype(2));
    }

    // Every keystroke searches; a reply that arrives after a later one is dropped; "USA" clears
    // the state filter.
    void constituencyPicker()
    {
        int calls = 0;
        m_fixture.fake().on("GET", QStringLiteral("/catalog/constituencies"),
                            [&calls](const FakeService::RecordedRequest& request) {
                                ++calls;
                                const QString q = request.query.queryItemValue(QStringLiteral("q"));
                                ordered_json item{{"id", ("c-" + q).toStdString()},
                                                  {"name", ("Found " + q).toStdString()}};
                                if (q == QLatin1String("a")) {
                                    item["state"] = "Tamil Nadu";
                                    item["level"] = "assembly";
                                }
                                auto reply = FakeService::Reply::json({{"data", {item}}});
                                // The first keystroke's reply comes last.
                                return q == QLatin1String("a")
                                           ? reply.withDelay(std::chrono::milliseconds(400))
                                           : reply;
                            });
        ScopeContextViewModel scope;
        auto* holder = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(holder, QSize(1000, 900)));
        QVERIFY(host);
        auto shown = CanonicalPickerDialog::show(holder, scope);
        ElegantDialogSurface* dialog = KnowledgePagesTest::dialogIn(host.get());
        QVERIFY(dialog);
        auto* picker = dialog->findChild<CanonicalPickerDialog*>();
        QVERIFY(picker);
        QTRY_VERIFY_WITH_TIMEOUT(!picker->isSearching(), 5000);
        const auto opening =
            m_fixture.fake().requestsTo("GET", QStringLiteral("/catalog/constituencies")).first();
        QCOMPARE(opening.query.toString(), QStringLiteral("country=IN&limit=50"));
        KnowledgePagesTest::typeInto(picker->nameField(), QStringLiteral("ab"));
        QTRY_COMPARE_WITH_TIMEOUT(calls, 3, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!picker->isSearching(), 5000);
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(picker->results().size(), qsizetype(1));
        QCOMPARE(picker->results().first().name, QStringLiteral("Found ab"));
        QCOMPARE(CanonicalPickerDialog::detailLine({QString(), QString(), QStringLiteral("TN"),
                                                    QStringLiteral("assembly"),
                                                    QStringLiteral("Chennai")}),
                 QStringLiteral("TN \u00B7 Chennai \u00B7 assembly"));

        picker->stateField()->setText(QStringLiteral(" Tamil Nadu "));
        Q_EMIT picker->stateField()->submitted(picker->stateField()->text());
        QCOMPARE(picker->stateFilter(), std::optional<QString>(QStringLiteral("Tamil Nadu")));
        picker->setCountry(QStringLiteral("US"));
        QCOMPARE(picker->stateFilter(), std::optional<QString>());
        // The search the state filter started may still reach the service after this one began
        // (it is aborted, but can be recorded after it): wait for the country's own search, and
        // read that one.
        const auto countrySearch = [this] {
            const auto searches =
                m_fixture.fake().requestsTo("GET", QStringLiteral("/catalog/constituencies"));
            const auto found = std::find_if(searches.rbegin(), searches.rend(), [](const auto& r) {
                return r.query.queryItemValue(QStringLiteral("country")) == QLatin1String("US");
            });
            return found == searches.rend() ? std::optional<FakeService::RecordedRequest>()
                                            : std::optional<FakeService::RecordedRequest>(*found);
        };
        QTRY_VERIFY_WITH_TIMEOUT(countrySearch().has_value(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!picker->isSearching(), 5000);
        QVERIFY(!countrySearch()->query.hasQueryItem(QStringLiteral("state")));

        // A custom constituency is created with "REGION" and no canonical id.
        m_fixture.fake().on("POST", QStringLiteral("/user/operates-subjects"),
                            FakeService::Reply::json(
                                {{"data", KnowledgePagesTest::subject("s1", "Ward 9", "REGION")}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/user/operates-subjects"),
            FakeService::Reply::json(
                {{"data", {KnowledgePagesTest::subject("s1", "Ward 9", "REGION")}}}));
        picker->setCustomMode(true);
        picker->customField()->setText(QStringLiteral(" Ward 9 "));
        TestAwait::awaitTask(picker->submitCustom());
        const std::optional<Subject> added = TestAwait::awaitTask(std::move(shown));
        QVERIFY(added);
        QCOMPARE(added->name(), QStringLiteral("Ward 9"));
        QCOMPARE(m_fixture.fake()
                     .requestsTo("POST", QStringLiteral("/user/operates-subjects"))
                     .first()
                     .json()
                     .dump(),
                 std::string(R"({"name":"Ward 9","category":"REGION"})"));
    }

    // While their first reply is on its way, the reader shows a short title bar over a card of
    // three text lines, and the subjects page three full-width bars 64 high, painted.
    void loadingPlaceholders()
    {
        using namespace std::chrono_literals;
        FakeService::Reply slow =
            FakeService::Reply::json({{"data", nlohmann::ordered_json::array()}});
        slow.delay = 8000ms;
        m_fixture.fake().on("GET", QStringLiteral("/notes/library/slow"), slow);
        m_fixture.fake().on("GET", QStringLiteral("/user/operates-subjects"), slow);
        const auto blocksIn = [](QWidget* root) {
            QList<SkeletonBlock*> blocks;
            for (QWidget* child : root->findChildren<QWidget*>()) {
                if (auto* block = dynamic_cast<SkeletonBlock*>(child)) {
                    blocks.append(block);
                }
            }
            return blocks;
        };
        {
            auto* reader = new PlaybookReadPage(QStringLiteral("slow"), std::nullopt);
            std::unique_ptr<OverlayHost> host(openOverlayWindow(reader, QSize(1000, 800)));
            QVERIFY(host);
            QVERIFY(reader->isLoading());
            auto* skeleton = reader->findChild<QWidget*>(QStringLiteral("readerSkeleton"));
            QVERIFY(skeleton);
            const QList<SkeletonBlock*> blocks = blocksIn(skeleton);
            QCOMPARE(blocks.size(), 2);
            QCOMPARE(blocks[0]->shapes().size(), 1);
            QCOMPARE(blocks[1]->shapes().size(), 3);
            // The title bar is short: painted at its start, bare past its 180 pixels.
            const QImage title = blocks[0]->grab().toImage();
            const QRgb fill = AppTheme::tokens(blocks[0]).shimmerBase.rgb();
            QCOMPARE(title.pixelColor(10, 10).rgb(), fill);
            QVERIFY(title.pixelColor(400, 10).rgb() != fill);
            QVERIFY(blocks[1]->mapTo(skeleton, QPoint()).y() >
                    blocks[0]->mapTo(skeleton, QPoint()).y());
        }
        {
            ScopeContextViewModel scope;
            auto* subjects = new OperatesSubjectsPage(scope);
            std::unique_ptr<OverlayHost> host(openOverlayWindow(subjects, QSize(1100, 800)));
            QVERIFY(host);
            const auto barsIn = [&blocksIn](QWidget* page) {
                QList<SkeletonBlock*> bars;
                for (SkeletonBlock* block : blocksIn(page)) {
                    if (block->objectName() == QStringLiteral("subjectSkeleton")) {
                        bars.append(block);
                    }
                }
                return bars;
            };
            QTRY_COMPARE_WITH_TIMEOUT(barsIn(subjects).size(), 3, 5000);
            QVERIFY(subjects->isLoading());
            const QList<SkeletonBlock*> bars = barsIn(subjects);
            for (SkeletonBlock* bar : bars) {
                QCOMPARE(bar->height(), 64);
                const QImage painted = bar->grab().toImage();
                const QRgb fill = AppTheme::tokens(bar).shimmerBase.rgb();
                QCOMPARE(painted.pixelColor(painted.width() / 2, 32).rgb(), fill);
                QCOMPARE(painted.pixelColor(painted.width() - 20, 32).rgb(), fill);
            }
        }
    }

    // Sorted by lower-cased name, grouped by the category as sent; the headings' one plural rule.
    void subjectGroups()
    {
        m_fixture.fake().on("GET", QStringLiteral("/user/operates-subjects"),
                            FakeService::Reply::json(
                                {{"data",
                                  {KnowledgePagesTest::subject("1", "beta farm", "FARM"),
                                   KnowledgePagesTest::subject("2", "alps branch", "ORGANIZATION"),
                                   KnowledgePagesTest::subject("3", "Alpha branch", "ORGANIZATION"),
                                   KnowledgePagesTest::subject("4", "zed", nullptr),
                                   KnowledgePagesTest::subject("5", "ward", "region")}}}));
        ScopeContextViewModel scope;
        QStringList categories;
        OperatesSubjectsPage::Environment environment;
        environment.openAdd =
            [&categories](QWidget*, QString category) -> QCoro::Task<std::optional<Subject>> {
            categories.append(category);
            co_return std::nullopt;
        };
        auto* page = new OperatesSubjectsPage(scope, environment);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(
            KnowledgePagesTest::headings(page, QStringLiteral("subjectGroupHeading")),
            (QStringList{"BRANCHS", "FARMS", "CONSTITUENCYS", "PLACES"}), 3000);
        QCOMPARE(KnowledgePagesTest::headings(page, QStringLiteral("subjectRow")),
                 (QStringList{"Alpha branch", "alps branch", "beta farm", "ward", "zed"}));
        QVERIFY(OperatesSubjectsPage::isCanonicalCategory(QStringLiteral("region")));
        TestAwait::awaitTask(page->openAddFlow(QStringLiteral("OTHER")));
        TestAwait::awaitTask(page->openAddFlow());
        QCOMPARE(categories, (QStringList{"OTHER", "ORGANIZATION"}));
        QCOMPARE(DiscoveredAddDialog::singular(QStringLiteral("farm")), QStringLiteral("farm"));
        // A rename that only adds blanks sends nothing.
        TestAwait::awaitTask(
            page->renameSubject(scope.availableSubjects().first(), QStringLiteral("  beta farm ")));
        QVERIFY(m_fixture.fake()
                    .requestsTo("PATCH", QStringLiteral("/user/operates-subjects/1"))
                    .isEmpty());
        QVERIFY(shownToastTitles().isEmpty());
    }

    // A subject's pencil opens its field with Save and Cancel: Cancel puts the name back and
    // sends nothing, Save sends the new name; the bin asks before it removes.
    void subjectRowButtons()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/user/operates-subjects"),
            FakeService::Reply::json(
                {{"data", {KnowledgePagesTest::subject("1", "beta farm", "FARM")}}}));
        m_fixture.fake().on("PATCH", QStringLiteral("/user/operates-subjects/1"),
                            FakeService::Reply::json({{"data", KnowledgePagesTest::subject(
                                                                   "1", "north farm", "FARM")}}));
        ScopeContextViewModel scope;
        auto* page = new OperatesSubjectsPage(scope);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        const auto shown = [page](const char* name) {
            return KnowledgePagesTest::shownButton(page, QLatin1String(name));
        };
        QTRY_VERIFY(shown("subjectRename"));
        QCOMPARE(shown("subjectRename")->accessibleName(), QStringLiteral("Rename"));
        QCOMPARE(shown("subjectRemove")->accessibleName(), QStringLiteral("Remove"));
        QTest::mouseClick(shown("subjectRename"), Qt::LeftButton);
        QTRY_VERIFY(shown("subjectSave") && shown("subjectCancel"));
        QCOMPARE(shown("subjectSave")->accessibleName(), QStringLiteral("Save"));
        QCOMPARE(shown("subjectCancel")->accessibleName(), QStringLiteral("Cancel"));
        // The row keeps its one field while the name shows.
        const QPointer<ElegantTextField> field =
            page->findChild<ElegantTextField*>(QStringLiteral("subjectRenameField"));
        QVERIFY(field);
        field->setText(QStringLiteral("north farm"));
        QTest::mouseClick(shown("subjectCancel"), Qt::LeftButton);
        QTRY_VERIFY(shown("subjectRename"));
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("beta farm"));
        QTest::mouseClick(shown("subjectRename"), Qt::LeftButton);
        QTRY_VERIFY(shown("subjectSave"));
        field->setText(QStringLiteral("north farm"));
        QTest::mouseClick(shown("subjectSave"), Qt::LeftButton);
        const QString subjectPath = QStringLiteral("/user/operates-subjects/1");
        QTRY_COMPARE(m_fixture.fake().requestsTo("PATCH", subjectPath).size(), qsizetype(1));
        QCOMPARE(m_fixture.fake().requestsTo("PATCH", subjectPath).first().json().dump(),
                 std::string(R"({"name":"north farm"})"));
        QTRY_VERIFY(shown("subjectRemove"));
        QTest::mouseClick(shown("subjectRemove"), Qt::LeftButton);
        ElegantDialogSurface* dialog = KnowledgePagesTest::dialogIn(host.get());
        QVERIFY(dialog);
        auto* keep = dialog->findChild<QAbstractButton*>(QStringLiteral("dialogCancel"));
        QVERIFY(keep);
        keep->click();
        QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        QVERIFY(m_fixture.fake().requestsTo("DELETE", subjectPath).isEmpty());
        // The field goes with its row, shown or not.
        host.reset();
        QVERIFY(!field);
    }

    // The name dialog sends the category in upper case.
    void nameDialog()
    {
        m_fixture.fake().on("POST", QStringLiteral("/user/operates-subjects"),
                            FakeService::Reply::json({{"data", KnowledgePagesTest::subject(
                                                                   "s2", "North shed", "FARM")}}));
        m_fixture.fake().on("GET", QStringLiteral("/user/operates-subjects"),
                            FakeService::Reply::json({{"data", ordered_json::array()}}));
        ScopeContextViewModel scope;
        auto* holder = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(holder, QSize(1000, 900)));
        QVERIFY(host);
        auto shown = DiscoveredAddDialog::show(holder, scope, QStringLiteral("farm"));
        ElegantDialogSurface* dialog = KnowledgePagesTest::dialogIn(host.get());
        QVERIFY(dialog);
        auto* add = dialog->findChild<DiscoveredAddDialog*>();
        QVERIFY(add);
        add->nameField()->setText(QStringLiteral("  North shed "));
        TestAwait::awaitTask(add->submit());
        QVERIFY(TestAwait::awaitTask(std::move(shown)));
        QCOMPARE(m_fixture.fake()
                     .requestsTo("POST", QStringLiteral("/user/operates-subjects"))
                     .first()
                     .json()
                     .dump(),
                 std::string(R"({"name":"North shed","category":"FARM"})"));
    }

    void helpFilters_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<int>("howTos");
        QTest::newRow("blanks show everything") << 0 << -1 << "   " << 35 << 5;
        QTest::newRow("office topic") << 0 << int(HelpTopic::office) << "" << 3 << 0;
        QTest::newRow("capitals inside words") << 0 << -1 << "LETTERH" << 1 << 1;
        QTest::newRow("prompts only hide how-tos")
            << 1 << int(HelpTopic::teamSupporters) << "" << 2 << 0;
        QTest::newRow("second topic counts") << 2 << int(HelpTopic::personalizing) << "" << 0 << 1;
    }

    void helpFilters()
    {
        QFETCH(int, type);
        QFETCH(int, topic);
        QFETCH(QString, query);
        QFETCH(int, prompts);
        QFETCH(int, howTos);
        const auto filter = HelpHubPage::TypeFilter(type);
        const std::optional<HelpTopic> chosen =
            topic < 0 ? std::nullopt : std::optional<HelpTopic>(HelpTopic(topic));
        QCOMPARE(int(HelpHubPage::visiblePrompts(filter, chosen, query).size()), prompts);
        QCOMPARE(int(HelpHubPage::visibleHowTos(filter, chosen, query).size()), howTos);
    }

    // A how-to found through its second topic is listed under its primary topic's heading.
    void helpGrouping()
    {
        const QList<HelpHubPage::Row> rows = HelpHubPage::buildRows(
            HelpHubPage::TypeFilter::howTos, HelpTopic::personalizing, QString());
        QCOMPARE(rows.size(), qsizetype(2));
        QCOMPARE(rows.first().kind, HelpHubPage::Row::Kind::heading);
        QCOMPARE(rows.first().topic, HelpTopic::creating);
        QVERIFY(rows.first().first);
    }

    // The search field and the filters keep to the rows' band, wide and narrow.
    void filtersLineUpWithTheRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1400;
        QTest::newRow("narrow") << 700;
    }
    void filtersLineUpWithTheRows()
    {
        QFETCH(int, width);
        auto* page = new HelpHubPage(std::nullopt, std::nullopt);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(width, 800)));
        QVERIFY(host);
        QTRY_VERIFY(page->findChild<ElegantAccordion*>());
        QWidget* search = page->findChild<QWidget*>(QStringLiteral("helpSearch"));
        QWidget* topic = page->findChild<QWidget*>(QStringLiteral("helpTopicFilter"));
        QWidget* row = page->findChild<ElegantAccordion*>();
        QVERIFY(search && topic);
        QTRY_COMPARE(search->mapTo(page, QPoint(0, 0)).x(), row->mapTo(page, QPoint(0, 0)).x());
        QCOMPARE(topic->mapTo(page, QPoint(topic->width(), 0)).x(),
                 row->mapTo(page, QPoint(row->width(), 0)).x());
    }

    // Opening a how-to grows its row to show the steps, and closing it gives the height back.
    void anOpenedHowToGrowsItsRow()
    {
        auto* page = new HelpHubPage(HelpCatalogue::HelpItemType::howTo, std::nullopt);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QTRY_VERIFY(page->findChild<ElegantAccordion*>());
        auto* accordion = page->findChild<ElegantAccordion*>();
        QWidget* row = accordion->parentWidget();
        while (row && !qobject_cast<BandBox*>(row->parentWidget())) {
            row = row->parentWidget();
        }
        QVERIFY(row);
        QWidget* box = row->parentWidget();
        const int closed = box->height();
        accordion->setExpanded(true);
        QTRY_VERIFY(box->height() > closed + 40);
        QTRY_COMPARE(box->height(), row->hasHeightForWidth() ? row->heightForWidth(row->width())
                                                             : row->sizeHint().height());
        accordion->setExpanded(false);
        QTRY_COMPARE(box->height(), closed);
    }

    // A double tap sends one POST; a reply without "signedUrl" gives the error toast; an https
    // address opens outside.
    // A prompt's Copy puts its own example on the clipboard and says so.
    void helpCopiesAnExample()
    {
        auto* page = new HelpHubPage(HelpCatalogue::HelpItemType::prompt, std::nullopt);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QList<TopBarIconButton*> copies;
        QTRY_VERIFY(!(copies = page->findChildren<TopBarIconButton*>(QStringLiteral("helpCopy")))
                         .isEmpty());
        TopBarIconButton* copy = copies.last();
        QCOMPARE(copy->accessibleName(), QStringLiteral("Copy"));
        const auto* example =
            copy->parentWidget()->findChild<StyledTextLabel*>(QStringLiteral("helpExample"));
        QVERIFY(example);
        QGuiApplication::clipboard()->clear();
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), example->text());
        QCOMPARE(shownToastTitles(),
                 QStringList{QStringLiteral("Copied. Paste it into chat with me.")});
    }

    void invitePdf()
    {
        m_fixture.fake().on(
            "POST", QStringLiteral("/supporters/onboarding-pdf"),
            QList<FakeService::Reply>{
                FakeService::Reply::json({{"data", {{"other", 1}}}})
                    .withDelay(std::chrono::milliseconds(150)),
                FakeService::Reply::json({{"data", {{"signedUrl", "http://files.example/x.pdf"}}}}),
                FakeService::Reply::json(
                    {{"data", {{"signedUrl", "https://files.example/x.pdf"}}}})});
        HelpHubPage::Environment environment;
        environment.openExternal = [](const QUrl& url) {
            return UiBridge::instance().openExternal(url);
        };
        auto* page = new HelpHubPage(HelpCatalogue::HelpItemType::howTo, std::nullopt,
                                     std::move(environment));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        auto first = page->runAction(HelpCatalogue::HelpActionKind::supporterPdf);
        QVERIFY(page->isPreparingPdf());
        auto second = page->runAction(HelpCatalogue::HelpActionKind::supporterPdf);
        TestAwait::awaitTask(std::move(second));
        TestAwait::awaitTask(std::move(first));
        QVERIFY(!page->isPreparingPdf());
        QCOMPARE(m_fixture.fake()
                     .requestsTo("POST", QStringLiteral("/supporters/onboarding-pdf"))
                     .size(),
                 qsizetype(1));
        QCOMPARE(
            shownToastTitles(),
            (QStringList{QStringLiteral("Preparing your invite PDF\u2026"),
                         QStringLiteral("I couldn't build your PDF just now. Please try again.")}));
        TestAwait::awaitTask(page->runAction(HelpCatalogue::HelpActionKind::supporterPdf));
        QVERIFY(m_fixture.m_opened.isEmpty());
        TestAwait::awaitTask(page->runAction(HelpCatalogue::HelpActionKind::supporterPdf));
        QCOMPARE(m_fixture.m_opened.size(), qsizetype(1));
        QCOMPARE(shownToastTitles().last(),
                 QStringLiteral("Your invite PDF is ready to save or share."));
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
            "GET", QStringLiteral("/notes"),
            KnowledgePagesTest::notesPage(
                {KnowledgePagesTest::note("a", "Post before noon on weekdays.",
                                          {"growth", "linkedin"}, "2026-01-02T10:00:00Z"),
                 KnowledgePagesTest::note("b", "Reply to client emails within a day.",
                                          ordered_json::array(), "2026-01-05T10:00:00Z",
                                          {"playbook:rule", "playbook:temporary"}),
                 KnowledgePagesTest::note("c", "Quote prices in rupees.", {"retail"},
                                          "2026-01-03T10:00:00Z")}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/notes/library"),
            FakeService::Reply::json({{"status", "success"},
                                      {"data",
                                       {{"items",
                                         {{{"tag", "g"},
                                           {"title", "Growth basics for a small shop"},
                                           {"vertical", "small_business"}},
                                          {{"tag", "r"},
                                           {"title", "Restaurant footfall"},
                                           {"vertical", "restaurant"},
                                           {"imported", true}},
                                          {{"tag", "s"}, {"title", "Shelf checks"}}}}}}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/notes/library/g"),
            FakeService::Reply::json(
                {{"status", "success"},
                 {"data",
                  {{"title", "Growth basics"},
                   {"content",
                    "Start small.\n## Week one\nPost daily.\n## Week two\nMeasure."}}}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/user/operates-subjects"),
            FakeService::Reply::json(
                {{"data",
                  {KnowledgePagesTest::subject("1", "T. Nagar shop", "ORGANIZATION"),
                   KnowledgePagesTest::subject("2", "Online store", "ORGANIZATION"),
                   KnowledgePagesTest::subject("3", "Rajahmundry farm", "FARM")}}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/catalog/constituencies"),
            FakeService::Reply::json(
                {{"data",
                  {{{"id", "c1"},
                    {"name", "Coimbatore South"},
                    {"state", "Tamil Nadu"},
                    {"level", "assembly"}},
                   {{"id", "c2"}, {"name", "Coimbatore North"}, {"state", "Tamil Nadu"}}}}}));
        const auto shoot = [&](QWidget* page, const QString& name, QSize size, auto ready) {
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 5000);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), name + Gallery::tag(dark, 1.0), size).isEmpty());
        };
        auto* playbooks = new PlaybooksSetupPage;
        shoot(playbooks, QStringLiteral("playbooks_page_"), QSize(1200, 800),
              [playbooks] { return !playbooks->isLoading(); });
        auto* library = new PlaybookLibraryPage;
        shoot(library, QStringLiteral("playbook_library_"), QSize(1200, 800),
              [library] { return !library->isLoading(); });
        auto* reader = new PlaybookReadPage(QStringLiteral("g"), std::nullopt);
        shoot(reader, QStringLiteral("playbook_reader_"), QSize(1100, 800),
              [reader] { return !reader->isLoading(); });
        m_fixture.fake().on("GET", QStringLiteral("/notes/library/gone"),
                            FakeService::Reply::json({{"message", "boom"}}, 500));
        auto* failed = new PlaybookReadPage(QStringLiteral("gone"), std::nullopt);
        shoot(failed, QStringLiteral("playbook_reader_error_"), QSize(1100, 800),
              [failed] { return !failed->isLoading() && failed->error(); });
        ScopeContextViewModel scope;
        auto* subjects = new OperatesSubjectsPage(scope);
        shoot(subjects, QStringLiteral("operates_subjects_"), QSize(1100, 800),
              [subjects] { return !subjects->isLoading(); });
        auto* help = new HelpHubPage(std::nullopt, std::nullopt);
        shoot(help, QStringLiteral("help_hub_"), QSize(1200, 900), [] { return true; });
        {
            auto* holder = new QWidget;
            std::unique_ptr<OverlayHost> host(openOverlayWindow(holder, QSize(1000, 800)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            auto shown = CanonicalPickerDialog::show(holder, scope);
            ElegantDialogSurface* dialog = KnowledgePagesTest::dialogIn(host.get());
            QVERIFY(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->findChild<CanonicalPickerDialog*>()->isSearching(),
                                     5000);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(),
                                   QStringLiteral("constituency_picker_") + Gallery::tag(dark, 1.0),
                                   QSize(1000, 800))
                         .isEmpty());
            QTest::keyClick(dialog, Qt::Key_Escape);
            (void)TestAwait::awaitTask(std::move(shown));
        }
        {
            auto* holder = new QWidget;
            std::unique_ptr<OverlayHost> host(openOverlayWindow(holder, QSize(900, 600)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            auto shown = DiscoveredAddDialog::show(holder, scope, QStringLiteral("PLACE"));
            ElegantDialogSurface* dialog = KnowledgePagesTest::dialogIn(host.get());
            QVERIFY(dialog);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(),
                                   QStringLiteral("subject_name_dialog_") + Gallery::tag(dark, 1.0),
                                   QSize(900, 600))
                         .isEmpty());
            QTest::keyClick(dialog, Qt::Key_Escape);
            (void)TestAwait::awaitTask(std::move(shown));
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestKnowledgePages);
#include "tst_knowledge_pages.moc"
