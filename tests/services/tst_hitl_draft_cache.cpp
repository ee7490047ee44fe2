#include "support/await_task.h"
#include "support/message_capture.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/stores/hitl_draft_cache.h"
#include "services/stores/preferences_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

const QString kId = QStringLiteral("int-1");
const QString kKey = QStringLiteral("hitl_draft_int-1");

std::shared_ptr<const Json> list(Json value)
{
    return std::make_shared<const Json>(std::move(value));
}

// JSON text written with apostrophes for quotes.
QString hitlDraftText(const char* text)
{
    return QString::fromUtf8(text).replace(u'\'', u'"');
}

} // namespace

class TestHitlDraftCache final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void saveWritesTrimmedNoteAndList();
    void saveOfEmptyDraftRemovesEntry_data();
    void saveOfEmptyDraftRemovesEntry();
    void loadAge_data();
    void loadAge();
    void loadOfUnusableEntry_data();
    void loadOfUnusableEntry();
    void clearRemoves();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHitlDraftCache::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
}

void TestHitlDraftCache::cleanup()
{
    PreferencesStore::instance().clear();
    m_dir.reset();
}

void TestHitlDraftCache::saveWritesTrimmedNoteAndList()
{
    TestClock clock;
    HitlDraft draft;
    draft.note = QStringLiteral("  keep it short  ");
    draft.editedPayload = list(Json::array({Json{{"title", "A"}}}));

    TestAwait::awaitTask(HitlDraftCache::save(kId, draft));

    const qint64 now = clock.nowMicros() / 1000;
    QCOMPARE(PreferencesStore::instance().getString(kKey).value_or(QString()),
             hitlDraftText("{'note':'keep it short','editedPayload':[{'title':'A'}],'savedAt':") +
                 QString::number(now) + u'}');
    const auto loaded = TestAwait::awaitTask(HitlDraftCache::load(kId));
    QVERIFY(loaded);
    QCOMPARE(loaded->note.value_or(QString()), QStringLiteral("keep it short"));
    QCOMPARE(QString::fromStdString(loaded->editedPayload->dump()),
             hitlDraftText("[{'title':'A'}]"));
}

void TestHitlDraftCache::saveOfEmptyDraftRemovesEntry_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("payload");
    QTest::newRow("blank note, empty list") << "   "
                                            << "[]";
    QTest::newRow("no note, no list") << QString() << QString();
}

void TestHitlDraftCache::saveOfEmptyDraftRemovesEntry()
{
    QFETCH(QString, note);
    QFETCH(QString, payload);
    PreferencesStore::instance().setString(kKey, hitlDraftText("{'note':'old','savedAt':1}"));
    HitlDraft draft;
    if (!note.isNull()) {
        draft.note = note;
    }
    if (!payload.isNull()) {
        draft.editedPayload = list(Json::parse(payload.toStdString()));
    }

    TestAwait::awaitTask(HitlDraftCache::save(kId, draft));

    QVERIFY(!PreferencesStore::instance().contains(kKey));
}

void TestHitlDraftCache::loadAge_data()
{
    QTest::addColumn<QString>("savedAt");
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<bool>("loads");
    QTest::newRow("exactly 24 hours") << QString() << qint64(86400000) << true;
    QTest::newRow("one millisecond older is removed") << QString() << qint64(86400001) << false;
    QTest::newRow("text savedAt makes no age test")
        << hitlDraftText("'long ago'") << qint64(0) << true;
}

void TestHitlDraftCache::loadAge()
{
    QFETCH(QString, savedAt);
    QFETCH(qint64, ageMs);
    QFETCH(bool, loads);
    TestClock clock;
    const qint64 now = clock.nowMicros() / 1000;
    const QString stamp = savedAt.isNull() ? QString::number(now - ageMs) : savedAt;
    PreferencesStore::instance().setString(kKey,
                                           hitlDraftText("{'note':'n','savedAt':") + stamp + u'}');

    const auto loaded = TestAwait::awaitTask(HitlDraftCache::load(kId));

    QCOMPARE(loaded.has_value(), loads);
    QCOMPARE(PreferencesStore::instance().contains(kKey), loads);
}

void TestHitlDraftCache::loadOfUnusableEntry_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("failureLine");
    QTest::newRow("a JSON list") << hitlDraftText("[1,2]") << false;
    QTest::newRow("a number") << "42" << false;
    QTest::newRow("not JSON") << "{note" << true;
    QTest::newRow("edits that are an object and no note reads as empty")
        << hitlDraftText("{'editedPayload':{'a':1},'savedAt':1}") << false;
}

void TestHitlDraftCache::loadOfUnusableEntry()
{
    QFETCH(QString, stored);
    QFETCH(bool, failureLine);
    TestClock clock(0);
    PreferencesStore::instance().setString(kKey, stored);
    MessageCapture capture;

    const auto loaded = TestAwait::awaitTask(HitlDraftCache::load(kId));

    QVERIFY(!loaded);
    QCOMPARE(PreferencesStore::instance().getString(kKey).value_or(QString()), stored);
    bool logged = false;
    for (const QString& line : capture.lines) {
        logged =
            logged || line.startsWith(QStringLiteral("[HitlDraftCache] load failed for int-1: "));
    }
    QCOMPARE(logged, failureLine);
}

void TestHitlDraftCache::clearRemoves()
{
    PreferencesStore::instance().setString(kKey, hitlDraftText("{'note':'n'}"));
    TestAwait::awaitTask(HitlDraftCache::clear(kId));
    QVERIFY(!PreferencesStore::instance().contains(kKey));
}

KELD_TEST(TestHitlDraftCache);
#include "tst_hitl_draft_cache.moc"
