#include "support/test_registry.h"

#include "models/library_playbook_detail.h"
#include "models/playbook_conflict.h"
#include "models/playbook_enums.h"
#include "models/playbook_import_result.h"
#include "models/playbook_library_entry.h"
#include "models/playbook_spec.h"
#include "models/playbook_validity.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <ctime>

using Json = nlohmann::ordered_json;

namespace {

constexpr char kZoneRule[] = "CET-1CEST,M3.5.0,M10.5.0/3";

using JsonTest::parsed;

// A fixture name ("playbooks/playbook_spec_full.json") or inline JSON text.
Json input(const QString& source)
{
    return source.endsWith(QLatin1String(".json"))
               ? Fixtures::json(QStringLiteral("models/") + source)
               : parsed(source);
}

template <class T> QString playbookDumpOf(const T& record)
{
    return QString::fromStdString(record.toJson().dump());
}

std::optional<QString> optionalWire(const QString& wireOrNull)
{
    return wireOrNull.isNull() ? std::nullopt : std::optional<QString>(wireOrNull);
}

QString describe(const PlaybookLibraryEntry& entry)
{
    return QStringList{entry.tag(), entry.title(), entry.summary(), entry.vertical(),
                       entry.imported() ? QStringLiteral("imported") : QStringLiteral("new")}
        .join(u'|');
}

constexpr char kEmptySpec[] = R"({"content":"","scope":"playbook:business"})";

} // namespace

class TestPlaybooks final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        m_savedZone = qgetenv("TZ");
        qputenv("TZ", kZoneRule);
        tzset();
    }

    void cleanupTestCase()
    {
        if (m_hadZone) {
            qputenv("TZ", m_savedZone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

    void readsSpec_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        QTest::newRow("every field, written in the documented order")
            << "playbooks/playbook_spec_full.json"
            << R"({"content":"# Holiday hours\n\nWe close at 14:00 on the 24th.",)"
               R"("scope":"playbook:temporary","subjectId":"s1",)"
               R"("validity":{"from":"2025-12-01T00:00:00.000","until":"2025-12-31T23:59:59.000Z"},)"
               R"("customTag":"holiday-hours","updatesNoteId":"n3","mergesIntoNoteId":"n7"})";
        QTest::newRow("no keys") << "{}" << kEmptySpec;
        QTest::newRow("not an object reads like no keys") << R"("spec")" << kEmptySpec;
        QTest::newRow("brand voice written back unchanged")
            << R"({"scope":"playbook:brand-voice"})"
            << R"({"content":"","scope":"playbook:brand-voice"})";
        QTest::newRow("custom scope") << R"({"scope":"playbook:custom"})"
                                      << R"({"content":"","scope":"playbook:custom"})";
        QTest::newRow("bare word business") << R"({"scope":"business"})" << kEmptySpec;
        QTest::newRow("upper-case wire text is not a scope")
            << R"({"scope":"PLAYBOOK:BRAND-VOICE"})" << kEmptySpec;
        QTest::newRow("scope as number") << R"({"scope":3})" << kEmptySpec;
        QTest::newRow("content as number") << R"({"content":42})"
                                           << R"({"content":"42","scope":"playbook:business"})";
        QTest::newRow("empty optional texts are left out")
            << R"({"subjectId":"","customTag":"","updatesNoteId":"","mergesIntoNoteId":""})"
            << kEmptySpec;
        QTest::newRow("validity as text is absent") << R"({"validity":"always"})" << kEmptySpec;
        QTest::newRow("validity with a numeric start writes only the end")
            << R"({"validity":{"from":20251201,"until":"2025-12-31"}})"
            << R"({"content":"","scope":"playbook:business",)"
               R"("validity":{"until":"2025-12-31T00:00:00.000"}})";
        QTest::newRow("empty validity object is present")
            << R"({"validity":{}})"
            << R"({"content":"","scope":"playbook:business","validity":{}})";
        QTest::newRow("unparsable validity dates leave the window open")
            << R"({"validity":{"from":"soon","until":""}})"
            << R"({"content":"","scope":"playbook:business","validity":{}})";
    }

    void readsSpec()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        const PlaybookSpec spec = PlaybookSpec::fromJson(input(source));
        QCOMPARE(playbookDumpOf(spec), written);
        QCOMPARE(playbookDumpOf(PlaybookSpec::fromJson(spec.toJson())), written);
    }

    void specReadingFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("key");
        QTest::newRow("subject id as number") << R"({"subjectId":5})"
                                              << "subjectId";
        QTest::newRow("custom tag as list") << R"({"customTag":[]})"
                                            << "customTag";
        QTest::newRow("updated note as flag") << R"({"updatesNoteId":true})"
                                              << "updatesNoteId";
        QTest::newRow("merged note as object") << R"({"mergesIntoNoteId":{}})"
                                               << "mergesIntoNoteId";
    }

    void specReadingFails()
    {
        QFETCH(QString, source);
        QFETCH(QString, key);
        try {
            (void)PlaybookSpec::fromJson(input(source));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), JsonReadError::Kind::Type);
            QCOMPARE(e.key(), key);
        }
    }

    void specCopyWith_data()
    {
        QTest::addColumn<bool>("changeAll");
        QTest::addColumn<QString>("written");
        const QString rest =
            QStringLiteral(R"("subjectId":"s1","validity":{"until":"2025-12-31T00:00:00.000"},)"
                           R"("customTag":"t","updatesNoteId":"n3","mergesIntoNoteId":"n7"})");
        QTest::newRow("nothing given keeps every field")
            << false << QStringLiteral(R"({"content":"Old","scope":"playbook:operations",)") + rest;
        QTest::newRow("content and scope replaced, the rest copied")
            << true << QStringLiteral(R"({"content":"New","scope":"playbook:preferences",)") + rest;
    }

    void specCopyWith()
    {
        QFETCH(bool, changeAll);
        QFETCH(QString, written);
        const PlaybookSpec spec = PlaybookSpec::fromJson(parsed(QStringLiteral(
            R"({"content":"Old","scope":"playbook:operations","subjectId":"s1",)"
            R"("validity":{"until":"2025-12-31"},"customTag":"t","updatesNoteId":"n3",)"
            R"("mergesIntoNoteId":"n7"})")));
        PlaybookSpec::Changes changes;
        if (changeAll) {
            changes = {.content = QStringLiteral("New"), .scope = PlaybookScope::preferences};
        }
        QCOMPARE(playbookDumpOf(spec.copyWith(changes)), written);
    }

    void scopes_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        const auto row = [](const char* wire, const char* text) {
            QTest::newRow(wire) << QString::fromLatin1(wire) << QString::fromLatin1(text)
                                << QString::fromLatin1(wire);
        };
        row("playbook:business", "PlaybookScope.business");
        row("playbook:permanent", "PlaybookScope.permanent");
        row("playbook:temporary", "PlaybookScope.temporary");
        row("playbook:brand-voice", "PlaybookScope.brandVoice");
        row("playbook:preferences", "PlaybookScope.preferences");
        row("playbook:relationships", "PlaybookScope.relationships");
        row("playbook:operations", "PlaybookScope.operations");
        row("playbook:custom", "PlaybookScope.custom");
        QTest::newRow("absent") << QString() << "PlaybookScope.business"
                                << "playbook:business";
        QTest::newRow("brand voice without prefix") << "brand-voice"
                                                    << "PlaybookScope.business"
                                                    << "playbook:business";
    }

    void scopes()
    {
        QFETCH(QString, wire);
        QFETCH(QString, text);
        QFETCH(QString, written);
        const PlaybookScope scope = playbookScopeFromWire(optionalWire(wire));
        QCOMPARE(enumText(scope), text);
        QCOMPARE(playbookScopeWire(scope), written);
    }

    void dispositions_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("text");
        QTest::newRow("merge") << "merge-into-existing"
                               << "PlaybookProposalDisposition.mergeIntoExisting";
        QTest::newRow("conflict") << "conflicts-with-existing"
                                  << "PlaybookProposalDisposition.conflictsWithExisting";
        QTest::newRow("create") << "create"
                                << "PlaybookProposalDisposition.create";
        QTest::newRow("absent") << QString() << "PlaybookProposalDisposition.create";
        QTest::newRow("snake case is not a disposition") << "merge_into_existing"
                                                         << "PlaybookProposalDisposition.create";
    }

    void dispositions()
    {
        QFETCH(QString, wire);
        QFETCH(QString, text);
        QCOMPARE(enumText(playbookProposalDispositionFromWire(optionalWire(wire))), text);
    }

    void conflictResolutions()
    {
        const QStringList written{
            playbookConflictResolutionWire(PlaybookConflictResolution::keepNew),
            playbookConflictResolutionWire(PlaybookConflictResolution::keepOld),
            playbookConflictResolutionWire(PlaybookConflictResolution::keepBoth)};
        QCOMPARE(written, (QStringList{QStringLiteral("keep-new"), QStringLiteral("keep-old"),
                                       QStringLiteral("keep-both")}));
        QCOMPARE(enumText(PlaybookConflictResolution::keepBoth),
                 QStringLiteral("PlaybookConflictResolution.keepBoth"));
    }

    void conflicts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        QTest::newRow("no keys write all three") << "{}"
                                                 << R"({"noteId":"","content":"","reason":""})";
        QTest::newRow("any value as text, written in order")
            << R"({"reason":"Opposite opening hours","content":"Open until 20:00","noteId":9})"
            << R"({"noteId":"9","content":"Open until 20:00","reason":"Opposite opening hours"})";
    }

    void conflicts()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        QCOMPARE(playbookDumpOf(PlaybookConflict::fromJson(input(source))), written);
    }

    void libraryEntries()
    {
        const Json library = Fixtures::json(QStringLiteral("models/playbooks/library.json"));
        QStringList entries;
        for (const Json& element : library) {
            entries << describe(PlaybookLibraryEntry::fromJson(element));
        }
        QCOMPARE(entries, (QStringList{
                              QStringLiteral("salon-basics|Salon basics|How a salon runs its "
                                             "week.|beauty|imported"),
                              QStringLiteral("cafe-voice|Cafe voice|Warm and short.|food|new"),
                              QStringLiteral("12||||new"),
                          }));
        const auto entry = PlaybookLibraryEntry::fromJson(library.at(1));
        QCOMPARE(describe(entry.copyWithImported(true)),
                 QStringLiteral("cafe-voice|Cafe voice|Warm and short.|food|imported"));
        QVERIFY(!entry.imported());
    }

    void libraryDetail()
    {
        const auto detail = LibraryPlaybookDetail::fromJson(
            parsed(QStringLiteral(R"({"tag":"salon-basics","title":7,"content":"# Week"})")));
        QCOMPARE(detail.title(), QStringLiteral("7"));
        QCOMPARE(detail.content(), QStringLiteral("# Week"));
    }

    void importResultNeverFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("answer as documented") << R"({"noteId":"n1","created":true})";
        QTest::newRow("values of other types") << R"({"noteId":5,"created":"yes"})";
        QTest::newRow("empty answer") << "{}";
    }

    void importResultNeverFails()
    {
        QFETCH(QString, source);
        QVERIFY(JsonRead::tryFromJson<PlaybookImportResult>(input(source)));
    }

private:
    QByteArray m_savedZone;
    bool m_hadZone = false;
};

KELD_TEST(TestPlaybooks);
#include "tst_playbooks.moc"
