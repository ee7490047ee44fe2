#include "services/tst_dio_client_support.h"
#include "support/dialog_wait.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "pages/studio/magazine_drafts.h"
#include "pages/studio/magazine_editor_page.h"
#include "pages/studio/magazine_story_edit_form.h"
#include "services/rest/chat/file_upload_service.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QApplication>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace MagazineEditorTest {

// The page as its route builder makes it: artwork goes through the shared upload service.
MagazineEditorPage::Environment magazineEnvironment()
{
    MagazineEditorPage::Environment environment;
    environment.uploadFile = [](Attachment attachment) {
        return FileUploadService::instance().uploadFile(std::move(attachment));
    };
    return environment;
}

Json story(const std::string& id, const std::string& headline, const std::string& templateId = "")
{
    Json s{{"id", id}, {"headline", headline}, {"standfirst", "On " + headline}, {"body", "Text"}};
    if (!templateId.empty()) {
        s["template"] = templateId;
    }
    return s;
}

Json spec()
{
    return {{"issue", {{"title", "Spring issue"}, {"designLanguage", "modern-grid"}}},
            {"stories",
             {story("s1", "The long count", "two-page-spread"), story("s2", "Harbour town"),
              story("s3", "Letters", "custom-layout")}},
            {"slots",
             {{{"id", "a1"}, {"kind", "ad"}, {"size", "half-h"}, {"placement", {{"after", "s1"}}}},
              {{"id", "a2"},
               {"kind", "branding"},
               {"fill", {{"kind", "composed"}}},
               {"placement", {{"page", 12}}}},
              {{"id", "a3"}, {"size", "strip"}, {"placement", {{"everyNPages", 4}}}}}}};
}

Json paginationMap(int pages = 8)
{
    Json list = Json::array();
    for (int i = 1; i <= pages; ++i) {
        Json page{{"index", i},
                  {"side", i % 2 ? "recto" : "verso"},
                  {"master", "feature-spread"},
                  {"ownerKind", ""}};
        if (i == 1) {
            page["master"] = "cover";
        } else if (i == 2) {
            page["master"] = "editors-letter";
        } else if (i % 3 == 0) {
            page["ownerKind"] = "story";
            page["ownerId"] = i == 3 ? "s1" : "gone";
        } else if (i == 4) {
            page["ownerKind"] = "slot";
            page["ownerId"] = "a1";
        } else if (i == pages) {
            page["master"] = "blank";
        }
        list.push_back(page);
    }
    return {{"totalPages", pages},
            {"pages", list},
            {"stories",
             {{{"id", "s1"}, {"startPage", 3}, {"endPage", 5}},
              {{"id", "s2"}, {"startPage", 6}, {"endPage", 6}}}},
            {"slots", {{{"id", "a1"}, {"page", 4}}}},
            {"inventory", {{"slotsTotal", 3}, {"slotsFilled", 1}, {"slotsUnfilled", 2}}},
            {"warnings",
             {{{"code", "slot_artwork_not_available"},
               {"message", "The strip artwork is too small to print."},
               {"ownerId", "a3"}}}}};
}

Json saveResult(const std::string& fingerprint, int pages = 8)
{
    return {{"data",
             {{"boundArtifact",
               {{"artifactId", "m1"},
                {"kind", "magazine"},
                {"fileName", "Spring.magazine.html"},
                {"fingerprint", fingerprint}}},
              {"paginationMap", paginationMap(pages)}}}};
}

Json record(const std::string& id, const Json& extra)
{
    Json data{{"id", id},
              {"jobId", "j"},
              {"fileName", id + ".json"},
              {"fileType", "json"},
              {"createdAt", "2026-12-01T10:00:00Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        data[it.key()] = it.value();
    }
    return {{"status", "success"}, {"data", data}};
}

QStringList storyIds(const MagazineEditorPage& page)
{
    QStringList ids;
    for (const MagazineStoryDraft& draft : page.stories()) {
        ids.append(draft.id());
    }
    return ids;
}

} // namespace MagazineEditorTest

using namespace MagazineEditorTest;

class TestMagazineEditorPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init();
    void cleanup();

    void openingSendsAnEmptyRethemeAndReadsTheSpec();
    void quickEditsDoNotConflictWithEachOther();
    void reorderSendsTheIndexAfterTheMove_data();
    void reorderSendsTheIndexAfterTheMove();
    void aFailedOperationReloads();
    void theSameTemplateSendsNothing();
    void aRebuildKeepsTheFocusInTheEditor();
    void aTabShownAgainIsTheOneBuiltUnlessAnEditCame();
    void aDuplicateUploadFailsTheFill();
    void aFillUploadsAndSendsTheAsset();
    void storyFormSaves_data();
    void storyFormSaves();
    void storyFormNeedsAHeadline();
    void texts();
    void pagesTabTones();
    void pageThumbnailsFollowALookChangeAfterTheyPainted();
    void thePagePlanPlacesNamesAndTipsItsPages();
    void gallery_data() { Gallery::addLookRows(); }
    void gallery();

private:
    MagazineEditorPage* open(int pages = 8);

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    std::shared_ptr<MagazineArtifact> m_issue;
    int m_fingerprint = 1;
};

void TestMagazineEditorPage::init()
{
    ToastLog::clear();
    m_fixture.setUp();
    QVERIFY(m_fixture.ok());
    m_fixture.storeTokens(u"a"_s, u"r"_s, 3600'000);
    m_fingerprint = 1;
    FakeService& fake = m_fixture.fake();
    fake.on("GET", u"/documents/m1"_s,
            Reply::json(record("m1", {{"metadata", {{"specFileId", "sp1"}}}})));
    fake.on(
        "GET", u"/documents/sp1"_s,
        Reply::json(record(
            "sp1", {{"documentUrl", fake.url(u"/files/spec.json"_s).toString().toStdString()}})));
    fake.on("GET", u"/files/spec.json"_s, Reply::json(spec()));
    fake.on("POST", u"/documents/magazine/m1/retheme"_s,
            [this](const FakeService::RecordedRequest&) {
                return Reply::json(saveResult("fp-" + std::to_string(m_fingerprint)));
            });
    // The service refuses an edit whose expected fingerprint is not the stored one.
    fake.on(
        "POST", u"/documents/magazine/m1/edit"_s, [this](const FakeService::RecordedRequest& r) {
            const Json body = r.json();
            const std::string current = "fp-" + std::to_string(m_fingerprint);
            if (body.contains("expectedFingerprint") && body["expectedFingerprint"] != current) {
                return Reply::json({{"message", "This issue changed elsewhere."}}, 409);
            }
            ++m_fingerprint;
            return Reply::json(saveResult("fp-" + std::to_string(m_fingerprint)))
                .withDelay(std::chrono::milliseconds(80));
        });
}

void TestMagazineEditorPage::cleanup()
{
    MagazineEditorPage::setImagePickerForTesting({});
    m_host.reset();
    m_fixture.tearDown();
}

MagazineEditorPage* TestMagazineEditorPage::open(int pages)
{
    if (pages != 8) {
        m_fixture.fake().on("POST", u"/documents/magazine/m1/retheme"_s,
                            Reply::json(saveResult("fp-1", pages)));
    }
    m_issue =
        std::make_shared<MagazineArtifact>(u"m1"_s, u"Spring"_s, u"https://x/m1.html"_s, u"fp-0"_s);
    auto* page = new MagazineEditorPage(m_issue, magazineEnvironment());
    m_host.reset(openOverlayWindow(page, QSize(1100, 760)));
    return page;
}

void TestMagazineEditorPage::openingSendsAnEmptyRethemeAndReadsTheSpec()
{
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(!page->errorText());
    const auto rethemes = m_fixture.fake().requestsTo("POST", u"/documents/magazine/m1/retheme"_s);
    QCOMPARE(rethemes.size(), 1);
    QVERIFY(rethemes.at(0).json() == Json::object());
    QCOMPARE(page->issueTitle(), u"Spring issue"_s);
    QCOMPARE(page->currentDesignLanguage(), u"modern-grid"_s);
    QCOMPARE(m_issue->contentFingerprint(), std::optional(u"fp-1"_s));
    QVERIFY(page->pagination());
    QCOMPARE(page->pagination()->totalPages, 8);
}

void TestMagazineEditorPage::quickEditsDoNotConflictWithEachOther()
{
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    AsyncErrors::detach(page->swapTemplate(u"s2"_s, u"news-briefs"_s));
    AsyncErrors::detach(page->swapTemplate(u"s3"_s, u"gallery-grid"_s));
    QVERIFY(page->busyKeys().contains(u"template:s2"_s));
    QVERIFY(page->busyKeys().contains(u"template:s3"_s));
    QTRY_VERIFY(page->busyKeys().isEmpty());
    const auto edits = m_fixture.fake().requestsTo("POST", u"/documents/magazine/m1/edit"_s);
    QCOMPARE(edits.size(), 2);
    QVERIFY(edits.at(0).json().at("expectedFingerprint") == Json("fp-1"));
    QVERIFY(edits.at(1).json().at("expectedFingerprint") == Json("fp-2"));
    QVERIFY(!m_host->findChild<ElegantDialogSurface*>());
    QCOMPARE(shownToastTitles(), QStringList{});
    QCOMPARE(page->storyById(u"s2"_s)->templateId(), u"news-briefs"_s);
    QCOMPARE(page->storyById(u"s3"_s)->templateId(), u"gallery-grid"_s);
    QCOMPARE(m_issue->contentFingerprint(), std::optional(u"fp-3"_s));
}

void TestMagazineEditorPage::reorderSendsTheIndexAfterTheMove_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("drop");
    QTest::addColumn<int>("toIndex");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("first below the last") << 0 << 3 << 2 << QStringList{"s2", "s3", "s1"};
    QTest::newRow("last to the top") << 2 << 0 << 0 << QStringList{"s3", "s1", "s2"};
}

void TestMagazineEditorPage::reorderSendsTheIndexAfterTheMove()
{
    QFETCH(int, from);
    QFETCH(int, drop);
    QFETCH(int, toIndex);
    QFETCH(QStringList, order);
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    page->reorderStory(from, drop);
    QCOMPARE(storyIds(*page), order);
    QTRY_COMPARE(m_fixture.fake().requestsTo("POST", u"/documents/magazine/m1/edit"_s).size(), 1);
    const Json operation = m_fixture.fake()
                               .requestsTo("POST", u"/documents/magazine/m1/edit"_s)
                               .at(0)
                               .json()["operations"][0];
    QVERIFY(operation.at("operation") == Json("reorder-story"));
    QVERIFY(operation.at("toIndex") == Json(toIndex));
}

void TestMagazineEditorPage::aFailedOperationReloads()
{
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    m_fixture.fake().on("POST", u"/documents/magazine/m1/edit"_s,
                        Reply::json({{"message", "Layout engine down."}}, 500));
    TestAwait::awaitTask(page->swapTemplate(u"s2"_s, u"news-briefs"_s));
    QVERIFY(shownToastTitles().contains(u"Couldn't save that change"_s));
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(m_fixture.fake().requestsTo("POST", u"/documents/magazine/m1/retheme"_s).size(), 2);
    // The reload forgot the old fingerprint and took the service's one again.
    QCOMPARE(m_issue->contentFingerprint(), std::optional(u"fp-1"_s));
    QCOMPARE(page->storyById(u"s2"_s)->templateId(), QString());
}

void TestMagazineEditorPage::theSameTemplateSendsNothing()
{
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    TestAwait::awaitTask(page->swapTemplate(u"s1"_s, u"two-page-spread"_s));
    QCOMPARE(m_fixture.fake().requestsTo("POST", u"/documents/magazine/m1/edit"_s).size(), 0);
}

// An edit builds the tabs anew; the control that had the focus has its twin in the new tabs take
// it, so the keyboard stays where it was instead of falling to the window's own buttons.
void TestMagazineEditorPage::aRebuildKeepsTheFocusInTheEditor()
{
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    page->setTab(MagazineEditorPage::Tab::stories);
    QWidget* window = page->window();
    // A control of the window outside the page, as the window's own buttons are, next in the
    // focus chain.
    auto* outside = new QPushButton(u"Outside"_s, window);
    outside->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    const auto storyControl = [page]() -> QWidget* {
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
                widget->accessibleName() == u"Edit The long count"_s) {
                return widget;
            }
        }
        return nullptr;
    };
    QTRY_VERIFY(storyControl());
    QWidget* control = storyControl();
    const QString name = control->accessibleName();
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QSignalSpy rebuilt(page, &MagazineEditorPage::rebuilt);
    page->reorderStory(0, 2);
    QVERIFY(rebuilt.count() > 0 || rebuilt.wait(2000));
    QTRY_VERIFY(QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(QApplication::focusWidget()->accessibleName(), name);

    // A template picked from a row's select: the select is disabled while its edit runs, and has
    // the focus again once the edit has ended.
    const auto inPicker = [page](QWidget* widget) {
        for (QWidget* at = widget; at && at != page; at = at->parentWidget()) {
            if (at->accessibleName() == u"Template of Harbour town"_s) {
                return true;
            }
        }
        return false;
    };
    QWidget* picker = nullptr;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && inPicker(widget)) {
            picker = widget;
            break;
        }
    }
    QVERIFY(picker);
    picker->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), picker);
    TestAwait::awaitTask(page->swapTemplate(u"s2"_s, u"two-page-spread"_s));
    QTRY_VERIFY(page->busyKeys().isEmpty());
    QTRY_VERIFY(QApplication::focusWidget() && inPicker(QApplication::focusWidget()));
}

// Going back to a tab shows the body built for it before, with the tab control on it; an edit
// builds the tabs anew from the edited issue.
void TestMagazineEditorPage::aTabShownAgainIsTheOneBuiltUnlessAnEditCame()
{
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    const auto shownBody = [page](const QString& name) -> QWidget* {
        auto* body = page->findChild<QWidget*>(name);
        return body && body->isVisible() ? body : nullptr;
    };
    const auto tabControl = [page] {
        return page->findChild<ElegantSegmentedControl*>(u"magazineTabs"_s);
    };
    QTRY_VERIFY(shownBody(u"magazinePagesTab"_s));
    const QPointer<QWidget> pages = shownBody(u"magazinePagesTab"_s);
    page->setTab(MagazineEditorPage::Tab::stories);
    QVERIFY(shownBody(u"magazineStoriesTab"_s));
    QVERIFY(!shownBody(u"magazinePagesTab"_s));
    QVERIFY(tabControl()->value() == QVariant(int(MagazineEditorPage::Tab::stories)));
    const QPointer<QWidget> stories = shownBody(u"magazineStoriesTab"_s);
    // The body shown takes the holder's whole room, the one hidden takes none of it.
    auto* holder = page->findChild<QWidget*>(u"magazineTabBody"_s);
    QVERIFY(holder);
    const auto inHolder = [holder](QWidget* widget) {
        while (widget && widget->parentWidget() != holder) {
            widget = widget->parentWidget();
        }
        return widget;
    };
    QVERIFY(inHolder(stories));
    QTRY_COMPARE(inHolder(stories)->geometry(), holder->rect());
    page->setTab(MagazineEditorPage::Tab::pages);
    QCOMPARE(shownBody(u"magazinePagesTab"_s), pages.data());
    QTRY_COMPARE(inHolder(pages)->geometry(), holder->rect());
    QVERIFY(!stories->isVisible());
    // A body shown again paints again, down to its inner widgets.
    QVERIFY(pages->updatesEnabled());
    QVERIFY(tabControl()->value() == QVariant(int(MagazineEditorPage::Tab::pages)));
    page->setTab(MagazineEditorPage::Tab::stories);
    QCOMPARE(shownBody(u"magazineStoriesTab"_s), stories.data());

    const QStringList before = storyIds(*page);
    page->reorderStory(0, 2);
    QVERIFY(storyIds(*page) != before);
    QTRY_VERIFY(!stories);
    QTRY_VERIFY(!pages);
    QVERIFY(shownBody(u"magazineStoriesTab"_s));
    QVERIFY(tabControl()->value() == QVariant(int(MagazineEditorPage::Tab::stories)));
}

void TestMagazineEditorPage::aDuplicateUploadFailsTheFill()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"artwork.JPG"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("jpegbytes");
    file.close();
    MagazineEditorPage::setImagePickerForTesting([path](QWidget*) { return path; });
    m_fixture.fake().on(
        "POST", u"/upload/multiple"_s,
        Reply::json(
            {{"duplicates", {{{"existing", {{"id", "d9"}, {"fetchUrl", "https://f/d9"}}}}}}}));
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    TestAwait::awaitTask(page->fillSlot(u"a1"_s));
    QCOMPARE(shownToastTitles(), QStringList{u"Couldn't fill this space"_s});
    QCOMPARE(ToastLog::entries().constLast().message, u"Couldn't upload that artwork."_s);
    QCOMPARE(m_fixture.fake().requestsTo("POST", u"/documents/magazine/m1/edit"_s).size(), 0);
    QVERIFY(page->busyKeys().isEmpty());
    const auto uploads = m_fixture.fake().requestsTo("POST", u"/upload/multiple"_s);
    QCOMPARE(uploads.size(), 1);
    QVERIFY(uploads.at(0).body.contains("image/jpeg"));
}

void TestMagazineEditorPage::aFillUploadsAndSendsTheAsset()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"artwork.png"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("pngbytes");
    file.close();
    MagazineEditorPage::setImagePickerForTesting([path](QWidget*) { return path; });
    m_fixture.fake().on("POST", u"/upload/multiple"_s,
                        Reply::json({{"files", {{{"id", "up-7"}, {"url", "https://f/up-7"}}}}}));
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    TestAwait::awaitTask(page->fillSlot(u"a1"_s));
    const auto edits = m_fixture.fake().requestsTo("POST", u"/documents/magazine/m1/edit"_s);
    QCOMPARE(edits.size(), 1);
    QVERIFY(edits.at(0).json()["operations"][0] ==
            (Json{{"operation", "fill-slot"},
                  {"slotId", "a1"},
                  {"fill", {{"kind", "supplied"}, {"assetId", "up-7"}}}}));
    QVERIFY(page->slotDrafts().at(0).isFilled());
}

void TestMagazineEditorPage::storyFormSaves_data()
{
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("kicker");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed headline, empty kicker dropped, body as typed")
        << "  The count  "
        << "   "
        << "\nText\n\n"
        << R"({"id":"s1","headline":"The count","standfirst":"On it","body":"\nText\n\n","pullQuotes":[{"text":"Said it","attribution":"Ana"}],"template":"x","extra":1})";
}

void TestMagazineEditorPage::storyFormSaves()
{
    QFETCH(QString, headline);
    QFETCH(QString, kicker);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    const Json draft =
        Json::parse(R"({"id":"s1","headline":"Old","kicker":"K","standfirst":"On it",)"
                    R"("body":"b","pullQuotes":[{"text":"Said it","attribution":"Ana"},"junk",)"
                    R"({"text":"  ","attribution":"Nobody"}],"template":"x","extra":1})");
    MagazineStoryEditForm form{MagazineStoryDraft(draft)};
    QCOMPARE(form.pullQuoteCount(), 2);
    form.headline()->setText(headline);
    form.kicker()->setText(kicker);
    form.body()->setText(body);
    const std::optional<Json> edited = form.editedStory();
    QVERIFY(edited);
    QCOMPARE(QString::fromStdString(edited->dump()), expected);

    form.removePullQuote(0);
    form.removePullQuote(0);
    QVERIFY(form.editedStory()->at("pullQuotes") == Json::array());
    form.addPullQuote(u"Quote"_s, u"  "_s);
    QVERIFY(form.editedStory()->at("pullQuotes") == Json::parse(R"([{"text":"Quote"}])"));
}

void TestMagazineEditorPage::storyFormNeedsAHeadline()
{
    auto* form = new MagazineStoryEditForm(MagazineStoryDraft(story("s1", "Old")));
    const std::unique_ptr<OverlayHost> host(openOverlayWindow(form, QSize(700, 700)));
    QVERIFY(host);
    form->headline()->setText(u"   "_s);
    QVERIFY(!form->editedStory());
    QCOMPARE(shownToastTitles(), QStringList{u"Add a headline"_s});
}

void TestMagazineEditorPage::texts()
{
    using namespace MagazineTexts;
    QCOMPARE(prettifyMaster(u"feature-spread"_s), u"Feature Spread"_s);
    QCOMPARE(prettifyMaster(u"editors-letter"_s), u"Editor's letter"_s);
    QCOMPARE(prettifyMaster(QString()), u"Page"_s);
    QCOMPARE(templateLabel(u"custom-layout"_s), u"custom-layout"_s);
    QCOMPARE(templateLabel(QString()), u"Template"_s);
    QCOMPARE(mimeForImageExtension(u"JPG"_s), u"image/jpeg"_s);
    QCOMPARE(mimeForImageExtension(u"bmp"_s), u"image/png"_s);
    const StoryLookup none = [](const QString&) { return std::optional<MagazineStoryDraft>(); };
    QVERIFY(describePlacement(Json{{"after", "gone"}}, none) == u"After a story"_s);
    QVERIFY(describePlacement(Json{{"everyNPages", 4}}, none) == u"Every 4 pages"_s);
    QVERIFY(describePlacement(Json::object(), none) == QString());
    MagazinePaginationStory range{u"s"_s, 3, 3};
    QCOMPARE(pageRange(range), u"Page 3"_s);
    range.endPage = 5;
    QCOMPARE(pageRange(range), u"Pages 3–5"_s);
}

void TestMagazineEditorPage::pagesTabTones()
{
    MagazineEditorPage* page = open();
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    QTRY_VERIFY(page->findChild<ElegantStatTile*>(u"statFilled"_s));
    QCOMPARE(page->findChild<ElegantStatTile*>(u"statFilled"_s)->tone(), ElegantTone::warning);
    QCOMPARE(page->findChild<ElegantStatTile*>(u"statUnfilled"_s)->tone(), ElegantTone::warning);
    QVERIFY(page->findChild<QWidget*>(u"magazineWarnings"_s));
    QWidget* plan = page->findChild<QWidget*>(u"pagePlan"_s);
    QVERIFY(plan);
    QCOMPARE(QAccessible::queryAccessibleInterface(plan)->childCount(), 8);
}

// The page plan's thumbnails keep their box and their laid-out text between paints; a change of
// theme and zoom after they painted must paint them as a page opened in the new look does.
void TestMagazineEditorPage::pageThumbnailsFollowALookChangeAfterTheyPainted()
{
    const auto openIn = [this](bool dark, double zoom, std::unique_ptr<OverlayHost>& host) {
        auto* root = new Gallery::Backdrop;
        Gallery::applyLook(root, dark, zoom);
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page =
            new MagazineEditorPage(std::make_shared<MagazineArtifact>(
                                       u"m1"_s, u"Spring"_s, u"https://x/m1.html"_s, u"fp-0"_s),
                                   magazineEnvironment());
        layout->addWidget(page);
        host.reset(openOverlayWindow(root, QSize(1100, 760)));
        return std::pair{root, page};
    };
    const auto thumbnails = [](const MagazineEditorPage* page) {
        QWidget* plan = page->findChild<QWidget*>(u"pagePlan"_s);
        return plan ? plan->grab().toImage() : QImage();
    };
    const auto [root, kept] = openIn(false, 1.0, m_host);
    QVERIFY(m_host);
    QTRY_VERIFY(!kept->isLoading());
    const QImage light = thumbnails(kept);
    QVERIFY(!light.isNull());
    Gallery::applyLook(root, true, 1.5);
    finishAnimations(m_host.get());

    std::unique_ptr<OverlayHost> freshHost;
    const auto [freshRoot, fresh] = openIn(true, 1.5, freshHost);
    QVERIFY(freshHost);
    QTRY_VERIFY(!fresh->isLoading());
    Q_UNUSED(freshRoot);
    const QImage dark = thumbnails(kept);
    QCOMPARE(dark, thumbnails(fresh));
    QVERIFY(dark != light);
}

// The plan is one widget that draws its pages where a wrapping layout of page-sized widgets
// would place them, at every width; it names its pages to assistive technology and shows a
// page's tip once the pointer rests on it.
void TestMagazineEditorPage::thePagePlanPlacesNamesAndTipsItsPages()
{
    // The last page of a 31-page issue is blank.
    constexpr int kPages = 31;
    MagazineEditorPage* page = open(kPages);
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    auto* plan = page->findChild<QWidget*>(u"pagePlan"_s);
    QVERIFY(plan);
    QTRY_VERIFY(plan->isVisible());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(plan);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), kPages);

    // The same pages as widgets in a wrapping layout, the reference for every width.
    QWidget reference;
    auto* flow = new WrapLayout(&reference, 12, 12);
    for (int i = 0; i < kPages; ++i) {
        auto* box = new QWidget;
        box->setFixedSize(108, 148);
        flow->addWidget(box);
    }
    QCOMPARE(plan->sizeHint(), reference.sizeHint());
    QCOMPARE(plan->minimumSizeHint(), reference.minimumSizeHint());
    for (const int width : {108, 227, 228, 347, 600, 900}) {
        QCOMPARE(plan->heightForWidth(width), reference.heightForWidth(width));
    }
    reference.resize(plan->width(), reference.heightForWidth(plan->width()));
    flow->activate();
    const MagazinePaginationMap& map = *page->pagination();
    QCOMPARE(map.pages.last().master, u"blank"_s);
    for (int i = 0; i < kPages; ++i) {
        QAccessibleInterface* item = list->child(i);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(list->indexOfChild(item), i);
        QCOMPARE(item->parent(), list);
        const QRect local(plan->mapFromGlobal(item->rect().topLeft()), item->rect().size());
        QCOMPARE(local, flow->itemAt(i)->geometry());
        QVERIFY(!item->text(QAccessible::Name).isEmpty());
        QCOMPARE(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }
    const QRect first = flow->itemAt(0)->geometry();
    QCOMPARE(list->childAt(plan->mapToGlobal(first.topRight()).x() + 6,
                           plan->mapToGlobal(first.center()).y()),
             nullptr);

    const auto moveTo = [plan](QPoint local) {
        QMouseEvent move(QEvent::MouseMove, local, plan->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plan, &move);
    };
    QAccessibleInterface* second = list->child(1);
    moveTo(flow->itemAt(1)->geometry().center());
    const QString side =
        map.pages.at(1).side == u"verso"_s ? u"Left-hand page"_s : u"Right-hand page"_s;
    QTRY_COMPARE(QToolTip::text(), second->text(QAccessible::Name) + u" · "_s + side);
    QCOMPARE(second->text(QAccessible::Description), QToolTip::text());
    // Over a gap the tip goes; a blank page has none.
    moveTo(first.topRight() + QPoint(6, 10));
    QTRY_VERIFY(!QToolTip::isVisible());
    QVERIFY(list->child(kPages - 1)->text(QAccessible::Description).isEmpty());
    moveTo(flow->itemAt(kPages - 1)->geometry().center());
    QTest::qWait(700);
    QVERIFY(!QToolTip::isVisible());
}

void TestMagazineEditorPage::gallery()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    if (zoom != 1.0) {
        QSKIP("light and dark at 100 % are enough for the magazine editor");
    }
    m_issue =
        std::make_shared<MagazineArtifact>(u"m1"_s, u"Spring"_s, u"https://x/m1.html"_s, u"fp-0"_s);
    const QSize size(1100, 760);
    auto* root = new Gallery::Backdrop;
    Gallery::applyLook(root, dark, zoom);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new MagazineEditorPage(m_issue, magazineEnvironment());
    layout->addWidget(page);
    m_host.reset(openOverlayWindow(root, size));
    QVERIFY(m_host);
    QTRY_VERIFY(!page->isLoading());
    const QString tag = Gallery::tag(dark, zoom);
    const QList<std::pair<MagazineEditorPage::Tab, QString>> tabs{
        {MagazineEditorPage::Tab::pages, u"pages"_s},
        {MagazineEditorPage::Tab::stories, u"stories"_s},
        {MagazineEditorPage::Tab::adSpaces, u"ad_spaces"_s},
        {MagazineEditorPage::Tab::design, u"design"_s}};
    for (const auto& [tab, name] : tabs) {
        page->setTab(tab);
        finishAnimations(m_host.get());
        QVERIFY(!Gallery::save(m_host.get(), u"magazine_"_s + name + u"_"_s + tag, size).isEmpty());
    }
    page->setTab(MagazineEditorPage::Tab::stories);
    AsyncErrors::detach(page->editStory(u"s1"_s));
    finishAnimations(m_host.get());
    QVERIFY(!Gallery::save(m_host.get(), u"magazine_story_form_"_s + tag, size).isEmpty());
    m_host.reset();
}

KELD_TEST(TestMagazineEditorPage);
#include "tst_magazine_editor_page.moc"
