#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "services/net/dio_client.h"
#include "state/studio/editor_save_run.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace DioTestSupport;
using Reply = FakeService::Reply;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the editor's coroutine saw once its save ended.
struct Seen {
    bool done = false;
    bool dropped = false;
    bool failed = false;
    std::optional<int> status;
};

QCoro::Task<HttpResponse> send(HttpRequest request)
{
    co_return co_await DioClient::instance().request(std::move(request));
}

// A save as an editor writes it: its file's bytes, then the new version made of them.
QCoro::Task<int> twoStepSave(std::shared_ptr<bool> stored)
{
    co_await send(HttpRequest::get(u"/bytes"_s));
    const HttpResponse made = co_await send(HttpRequest::post(u"/versions"_s));
    *stored = true;
    co_return made.statusCode();
}

QCoro::Task<void> editorSave(EditorSaveRun& run, std::shared_ptr<Seen> seen,
                             std::shared_ptr<bool> stored)
{
    auto saving = run.run([stored] { return twoStepSave(stored); });
    auto outcome = co_await std::move(saving);
    seen->done = true;
    if (outcome.dropped()) {
        seen->dropped = true;
        co_return;
    }
    if (outcome.failed()) {
        seen->failed = true;
        co_return;
    }
    seen->status = outcome.value();
}

} // namespace

// An editor's save: its busy flag while it runs, and a save that its editor's closing does not
// cut off half-way.
class TestEditorSaveRun final : public QObject {
    Q_OBJECT

private:
    Fixture m;

private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.fake().on("GET", u"/bytes"_s, Reply::json(nlohmann::ordered_json::object()));
    }

    void cleanup() { m.tearDown(); }

    void theSaveIsTheBusyFlag_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("stored") << 200;
        QTest::newRow("refused") << 500;
    }

    void theSaveIsTheBusyFlag()
    {
        QFETCH(int, status);
        m.fake().on("POST", u"/versions"_s, Reply::json(nlohmann::ordered_json::object(), status));
        EditorSaveRun run;
        auto seen = std::make_shared<Seen>();
        auto stored = std::make_shared<bool>(false);
        editorSave(run, seen, stored);
        QVERIFY(run.isSaving());
        QTRY_VERIFY(seen->done);
        QVERIFY(!run.isSaving());
        QVERIFY(!seen->dropped);
        QCOMPARE(seen->failed, status != 200);
        QCOMPARE(seen->status.has_value(), status == 200);
    }

    // Closed while the bytes are on their way: the new version is still made, and the editor's
    // coroutine is told its save was dropped.
    void aClosedEditorsSaveRunsToItsEnd()
    {
        m.fake().on("GET", u"/bytes"_s,
                    Reply::json(nlohmann::ordered_json::object())
                        .withDelay(std::chrono::milliseconds(100)));
        m.fake().on("POST", u"/versions"_s, Reply::json(nlohmann::ordered_json::object()));
        auto run = std::make_unique<EditorSaveRun>();
        auto seen = std::make_shared<Seen>();
        auto stored = std::make_shared<bool>(false);
        editorSave(*run, seen, stored);
        QTRY_COMPARE(m.fake().count("GET", u"/bytes"_s), 1);
        run.reset();
        QTRY_VERIFY(seen->done);
        QVERIFY(seen->dropped);
        QVERIFY(*stored);
        QCOMPARE(m.fake().count("POST", u"/versions"_s), 1);
    }
};

KELD_TEST(TestEditorSaveRun);
#include "tst_editor_save_run.moc"
