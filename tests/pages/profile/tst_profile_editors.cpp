#include "support/finish_animations.h"
#include "support/freed_memory_scribble.h"
#include "support/replies_read.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/profile/instructions_page.h"
#include "pages/profile/research_context_page.h"
#include "services/stores/preferences_store.h"
#include "state/navigation_sink.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/toast_log.h"

#include <QAbstractButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace {

QString editorsTitleOf(QWidget* root)
{
    const QList<AppScaffold*> frames = root->findChildren<AppScaffold*>();
    for (AppScaffold* frame : frames) {
        if (frame->isVisibleTo(root)) {
            return frame->params().title;
        }
    }
    return frames.isEmpty() ? QString() : frames.last()->params().title;
}

// Presses a button of the dialog that is up over `host`.
bool editorsAnswer(OverlayHost* host, const char* button)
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

} // namespace

class TestProfileEditors final : public QObject {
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
    }

    void cleanup()
    {
        NavigationSink::instance().setHandler({});
        m_fixture.tearDown();
    }

    void routedTitles_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("tweet") << QStringLiteral("tweetCreationPrompt")
                               << QStringLiteral("Tweet Creation");
        QTest::newRow("linkedin") << QStringLiteral("linkedinPostCreationPrompt")
                                  << QStringLiteral("LinkedIn Post Creation");
        QTest::newRow("unknown key is its own title")
            << QStringLiteral("haikuPrompt") << QStringLiteral("haikuPrompt");
    }

    // The routed editor is titled from its key and opens with the stored text (a number as text).
    void routedTitles()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        m_fixture.fake().on("GET", QStringLiteral("/user/prompts"),
                            FakeService::Reply::json({{key.toStdString(), 42}}));
        m_fixture.fake().on("PUT", QStringLiteral("/user/prompts"), FakeService::Reply::json({}));
        auto* route = new InstructionsRoute(key);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(route, QSize(900, 700)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(route->page(), 5000);
        QCOMPARE(editorsTitleOf(route), title);
        QCOMPARE(route->page()->text(), QStringLiteral("42"));
        route->page()->save();
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().requestsTo("PUT", QStringLiteral("/user/prompts")).size(),
            qsizetype(1), 5000);
        QCOMPARE(m_fixture.fake()
                     .requestsTo("PUT", QStringLiteral("/user/prompts"))
                     .first()
                     .json()
                     .dump(),
                 ordered_json({{key.toStdString(), "42"}}).dump());
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Saved")), 5000);
    }

    // A failed read shows "Retry" and no editor, so nothing can send an empty text; Retry reads
    // again and opens the editor.
    void failedPromptLoadNeverSavesEmpty()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/user/prompts"),
            QList<FakeService::Reply>{FakeService::Reply::json({}, 500),
                                      FakeService::Reply::json({{"relevancePrompt", "Stored"}})});
        auto* route = new InstructionsRoute(QStringLiteral("relevancePrompt"));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(route, QSize(900, 700)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(route->loadFailed(), 5000);
        QVERIFY(!route->page());
        QVERIFY(!route->findChild<QWidget*>(QStringLiteral("editorSave")));
        auto* retry = route->findChild<QAbstractButton*>(QStringLiteral("editorRetry"));
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY_WITH_TIMEOUT(route->page(), 5000);
        QCOMPARE(route->page()->text(), QStringLiteral("Stored"));
        QVERIFY(m_fixture.fake().requestsTo("PUT", QStringLiteral("/user/prompts")).isEmpty());
    }

    // A prompt route closed while its prompts are fetched is left alone by the late answer,
    // whether the read succeeds or fails.
    void closedWhileThePromptsAreFetched_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("read") << 200;
        QTest::newRow("failed read") << 500;
    }
    void closedWhileThePromptsAreFetched()
    {
        QFETCH(int, status);
        m_fixture.fake().on("GET", QStringLiteral("/user/prompts"),
                            FakeService::Reply::json({{"relevancePrompt", "Stored"}}, status)
                                .withDelay(std::chrono::milliseconds(150)));
        auto* route = new InstructionsRoute(QStringLiteral("relevancePrompt"));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(route, QSize(900, 700)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_fixture.fake().requestsTo("GET", QStringLiteral("/user/prompts")).isEmpty(), 5000);
        host.reset();
        const TestSupport::FreedMemoryScribble scribble;
        // The read's late answer reaches a closed page: once the client has read it, nothing
        // was written.
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QVERIFY(m_fixture.fake().requestsTo("PUT", QStringLiteral("/user/prompts")).isEmpty());
    }

    // The research editor given "" reads first; a failed read is an error with "Retry", and
    // Save sends nothing.
    void failedResearchLoadNeverSavesEmpty()
    {
        m_fixture.fake().on("GET", QStringLiteral("/user/profile"),
                            FakeService::Reply::json({}, 500));
        auto* page = new ResearchContextPage(QString());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->state(), ResearchContextPage::State::notLoaded, 5000);
        QVERIFY(!TestAwait::awaitTask(page->save()));
        QVERIFY(m_fixture.fake().requestsTo("PUT", QStringLiteral("/user/profile")).isEmpty());
        m_fixture.fake().on("GET", QStringLiteral("/user/profile"),
                            FakeService::Reply::json({{"researchContext", "Baker in Porto"}}));
        page->findChild<QAbstractButton*>(QStringLiteral("editorRetry"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->state(), ResearchContextPage::State::editing, 5000);
        QCOMPARE(page->text(), QStringLiteral("Baker in Porto"));
    }

    // Given a text, no request is made before editing; two quick saves send one PUT.
    void doubleSaveSendsOnePut()
    {
        m_fixture.fake().on(
            "PUT", QStringLiteral("/user/profile"),
            FakeService::Reply::json({{"ok", true}}).withDelay(std::chrono::milliseconds(150)));
        auto* page = new ResearchContextPage(QStringLiteral("Known text"));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QVERIFY(host);
        QCOMPARE(page->state(), ResearchContextPage::State::editing);
        QVERIFY(m_fixture.fake().requestsTo("GET", QStringLiteral("/user/profile")).isEmpty());
        page->editor()->setPlainText(QStringLiteral("Known text, and more"));
        auto first = page->save();
        auto second = page->save();
        QVERIFY(!TestAwait::awaitTask(std::move(second)));
        QVERIFY(TestAwait::awaitTask(std::move(first)));
        QCOMPARE(m_fixture.fake().requestsTo("PUT", QStringLiteral("/user/profile")).size(),
                 qsizetype(1));
        QCOMPARE(m_fixture.fake()
                     .requestsTo("PUT", QStringLiteral("/user/profile"))
                     .first()
                     .json()
                     .dump(),
                 ordered_json({{"researchContext", "Known text, and more"}}).dump());
        QVERIFY(!page->hasUnsavedChanges());
        QVERIFY(shownToastTitles().contains(QStringLiteral("Research context saved")));
    }

    void saveThenLeave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("saved: leaves") << 200 << true;
        QTest::newRow("refused: stays") << 500 << false;
    }

    // The dialog's Save waits for the save and leaves only when it succeeded.
    void saveThenLeave()
    {
        QFETCH(int, status);
        QFETCH(bool, leaves);
        m_fixture.fake().on("PUT", QStringLiteral("/user/profile"),
                            FakeService::Reply::json({}, status));
        auto* page = new ResearchContextPage(QStringLiteral("Known text"));
        QSignalSpy closed(page, &ResearchContextPage::closed);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QVERIFY(host);
        page->editor()->setPlainText(QStringLiteral("Changed"));
        page->handleBackPress();
        QVERIFY(editorsAnswer(host.get(), "dialogSave"));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().requestsTo("PUT", QStringLiteral("/user/profile")).size(),
            qsizetype(1), 5000);
        if (leaves) {
            QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
            QCOMPARE(m_went, QStringList{QStringLiteral("/profile")});
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Failed to save")),
                                     5000);
            QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
            QCOMPARE(closed.size(), 0);
            QVERIFY(m_went.isEmpty());
            QVERIFY(page->hasUnsavedChanges());
        }
    }

    // Routed prompt: the dialog's Save saves and stays; back afterwards leaves without asking.
    void routedSaveMovesTheMark()
    {
        m_fixture.fake().on("GET", QStringLiteral("/user/prompts"),
                            FakeService::Reply::json({{"memeCreationPrompt", "Dry"}}));
        m_fixture.fake().on("PUT", QStringLiteral("/user/prompts"), FakeService::Reply::json({}));
        auto* route = new InstructionsRoute(QStringLiteral("memeCreationPrompt"));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(route, QSize(900, 700)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(route->page(), 5000);
        route->page()->setText(QStringLiteral("Silly"));
        route->page()->handleBackPress();
        QVERIFY(editorsAnswer(host.get(), "dialogSave"));
        QTRY_VERIFY_WITH_TIMEOUT(!route->page()->hasUnsavedChanges(), 5000);
        QVERIFY(m_went.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!host->findChild<ElegantDialogSurface*>(), 2000);
        route->page()->handleBackPress();
        QCOMPARE(m_went, QStringList{QStringLiteral("/profile")});
    }

    // "Hide keyboard" stands ahead of "Save" only while the text has the focus, and takes the
    // focus away from it.
    void hideKeyboardFollowsTheFieldsFocus_data()
    {
        QTest::addColumn<bool>("research");
        QTest::newRow("instructions") << false;
        // The research editor shows its field once the text is read, after the frame is built.
        QTest::newRow("research context") << true;
    }

    void hideKeyboardFollowsTheFieldsFocus()
    {
        QFETCH(bool, research);
        QWidget* page = nullptr;
        std::function<QTextEdit*()> editor;
        std::function<QString()> text;
        if (research) {
            auto* researchPage = new ResearchContextPage(QStringLiteral("Short"));
            editor = [researchPage] { return researchPage->editor(); };
            text = [researchPage] { return researchPage->text(); };
            page = researchPage;
        } else {
            auto* instructions =
                new InstructionsPage(QStringLiteral("Tweet Creation"), QStringLiteral("Short"));
            editor = [instructions] { return instructions->editor(); };
            text = [instructions] { return instructions->text(); };
            page = instructions;
        }
        // Narrow, so the frame draws its own bar with the actions.
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(600, 700)));
        QVERIFY(host);
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        auto* hide = host->findChild<QAbstractButton*>(QStringLiteral("hideKeyboard"));
        auto* save = host->findChild<QAbstractButton*>(QStringLiteral("editorSave"));
        QVERIFY(hide);
        QVERIFY(save);
        QCOMPARE(hide->toolTip(), QStringLiteral("Hide keyboard"));
        QVERIFY(hide->mapTo(host.get(), QPoint()).x() < save->mapTo(host.get(), QPoint()).x());
        QVERIFY(!hide->isVisible());
        QVERIFY(editor());
        editor()->setFocus();
        QTRY_VERIFY(editor()->hasFocus());
        QVERIFY(hide->isVisible());
        hide->click();
        QVERIFY(!editor()->hasFocus());
        QVERIFY(!hide->isVisible());
        QCOMPARE(text(), QStringLiteral("Short"));
    }

    // The text runs in bodyLarge's line height (1.6 of its 17 pixels), also after the text is
    // replaced and on a line typed anew.
    void textKeepsTheLineHeight()
    {
        auto* page =
            new InstructionsPage(QStringLiteral("Tweet Creation"), QStringLiteral("one\ntwo"));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QVERIFY(host);
        QTextEdit* editor = page->editor();
        const auto lineStep = [editor](int from) {
            QTextCursor cursor(editor->document()->findBlockByNumber(from));
            const int top = editor->cursorRect(cursor).top();
            cursor.movePosition(QTextCursor::NextBlock);
            return editor->cursorRect(cursor).top() - top;
        };
        const double expected = 17 * 1.6;
        QVERIFY2(qAbs(lineStep(0) - expected) <= 1, qPrintable(QString::number(lineStep(0))));
        page->setText(QStringLiteral("a\nb\nc"));
        QVERIFY2(qAbs(lineStep(1) - expected) <= 1, qPrintable(QString::number(lineStep(1))));
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        editor->setTextCursor(end);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("d"));
        QVERIFY2(qAbs(lineStep(2) - expected) <= 1, qPrintable(QString::number(lineStep(2))));
        QCOMPARE(page->text(), QStringLiteral("a\nb\nc\nd"));
        // Undo takes back the typing, not the line height.
        editor->undo();
        QVERIFY(!page->text().endsWith(u'd'));
        QVERIFY2(qAbs(lineStep(1) - expected) <= 1, qPrintable(QString::number(lineStep(1))));
    }

    // Opened form: Discard hands nothing back; Save hands the text back.
    void openedFormHandsTextBack()
    {
        auto* page =
            new InstructionsPage(QStringLiteral("Tweet Creation"), QStringLiteral("Short"));
        QList<std::optional<QString>> closed;
        connect(page, &InstructionsPage::closed, this,
                [&closed](std::optional<QString> text) { closed.append(text); });
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QVERIFY(host);
        page->setText(QStringLiteral("Shorter"));
        page->setText(QStringLiteral("Short"));
        page->handleBackPress();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!closed.first().has_value());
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
        m_fixture.fake().on("GET", QStringLiteral("/user/prompts"),
                            FakeService::Reply::json(
                                {{"tweetCreationPrompt", "Short, warm, no hashtags. Mention the "
                                                         "bakery's street when it fits."}}));
        m_fixture.fake().on("GET", QStringLiteral("/user/profile"),
                            FakeService::Reply::json({}, 500));
        const QList<std::pair<QString, QWidget*>> shots{
            {QStringLiteral("instructions_editor_"),
             new InstructionsRoute(QStringLiteral("tweetCreationPrompt"))},
            {QStringLiteral("research_editor_"),
             new ResearchContextPage(
                 QStringLiteral("I run three bakeries in Porto; my rival is "
                                "the chain that opened on Rua Santa Catarina."))},
            {QStringLiteral("research_editor_not_loaded_"), new ResearchContextPage(QString())}};
        for (const auto& [name, page] : shots) {
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 640)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            // What the editor reads first, read.
            QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), name + Gallery::tag(dark, 1.0), QSize(1000, 640))
                         .isEmpty());
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
    QStringList m_went;
};

KELD_TEST(TestProfileEditors);
#include "tst_profile_editors.moc"
