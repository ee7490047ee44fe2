#include "support/test_registry.h"

#include "state/brand_kit_editor_state.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace BrandKitEditorStateTest {

using Json = nlohmann::ordered_json;

BrandKit kitOf(Json json)
{
    return BrandKit::fromJson(json);
}

Json storedKit()
{
    return Json{{"id", "k1"},
                {"name", "Main"},
                {"logoFileId", "f-logo"},
                {"fontFileIds", {"f-font"}},
                {"fontLicenseAttested", true},
                {"brandColors", {{"primary", "#112233"}, {"accent", "#D97548"}}},
                {"houseTone", "Warm"}};
}

} // namespace BrandKitEditorStateTest

class TestBrandKitEditorState final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What makes a form dirty: trimmed texts and an explicit "soft-clay" do not; real changes do.
    void dirtiness_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("trailing spaces on the name") << 0 << false;
        QTest::newRow("spaces around the house tone") << 1 << false;
        QTest::newRow("soft-clay chosen on a kit without a deck style") << 2 << false;
        QTest::newRow("sharp-minimal chosen") << 3 << true;
        QTest::newRow("secondary colour typed") << 4 << true;
        QTest::newRow("logo removed") << 5 << true;
        QTest::newRow("attestation flipped") << 6 << true;
        QTest::newRow("saving and uploading are not edits") << 7 << false;
    }
    void dirtiness()
    {
        QFETCH(int, change);
        QFETCH(bool, dirty);
        BrandKitEditorState state = BrandKitEditorState::fromKit(
            BrandKitEditorStateTest::kitOf(BrandKitEditorStateTest::storedKit()));
        QVERIFY(!state.isDirty());
        switch (change) {
        case 0:
            state.name = QStringLiteral("Main   ");
            break;
        case 1:
            state.houseTone = QStringLiteral("  Warm\n");
            break;
        case 2:
            state.designLanguage = QStringLiteral("soft-clay");
            break;
        case 3:
            state.designLanguage = QStringLiteral("sharp-minimal");
            break;
        case 4:
            state.secondaryColor = QStringLiteral("#FFFFFF");
            break;
        case 5:
            state.logoFileId.reset();
            break;
        case 6:
            state.fontLicenseAttested = false;
            break;
        default:
            state.saving = true;
            state.uploading.insert(QStringLiteral("logo"), true);
            break;
        }
        QCOMPARE(state.isDirty(), dirty);
        state.markSaved();
        QVERIFY(!state.isDirty());
    }

    void readsTheKit()
    {
        const BrandKitEditorState state = BrandKitEditorState::fromKit(
            BrandKitEditorStateTest::kitOf(BrandKitEditorStateTest::storedKit()));
        QCOMPARE(state.primaryColor, QStringLiteral("#112233"));
        QCOMPARE(state.secondaryColor, QString());
        QCOMPARE(state.accentColor, QStringLiteral("#D97548"));
        QCOMPARE(state.fontFileIds, QStringList{QStringLiteral("f-font")});
        QVERIFY(state.fontLicenseAttested);
        QVERIFY(!state.designLanguage);
        const BrandKitEditorState fresh;
        QVERIFY(!fresh.isDirty());
        QVERIFY(fresh.name.isEmpty() && !fresh.logoFileId && fresh.fontFileIds.isEmpty());
    }

    // Colours go as typed, trimmed, in the fixed order, each only when filled.
    void brandColors()
    {
        BrandKitEditorState state;
        QVERIFY(state.buildBrandColors().isEmpty());
        state.accentColor = QStringLiteral(" #D97548 ");
        QCOMPARE(state.buildBrandColors().json().dump(), std::string("{\"accent\":\"#D97548\"}"));
        state.primaryColor = QStringLiteral("red");
        QCOMPARE(state.buildBrandColors().json().dump(),
                 std::string("{\"primary\":\"red\",\"accent\":\"#D97548\"}"));
    }

    // A new kit leaves empty values out; an update sends a value the kit held and the form
    // emptied as null; fonts carry the attestation only while there are fonts.
    void saveFields()
    {
        BrandKitEditorState fresh;
        fresh.name = QStringLiteral("New");
        fresh.fontLicenseAttested = true;
        const BrandKitRepository::KitFields created = fresh.saveFields(nullptr);
        QVERIFY(created.isDefault.isGiven());
        QVERIFY(!created.logoFileId.isGiven());
        QVERIFY(!created.fontFileIds.isGiven());
        QVERIFY(!created.fontLicenseAttested.isGiven());
        QVERIFY(!created.brandColors.isGiven());
        QVERIFY(!created.houseTone.isGiven());
        QVERIFY(!created.designLanguage.isGiven());

        const BrandKit kit = BrandKitEditorStateTest::kitOf(BrandKitEditorStateTest::storedKit());
        BrandKitEditorState state = BrandKitEditorState::fromKit(kit);
        const BrandKitRepository::KitFields untouched = state.saveFields(&kit);
        QCOMPARE(*untouched.logoFileId.value(), QStringLiteral("f-logo"));
        QCOMPARE(*untouched.fontLicenseAttested.value(), true);
        QVERIFY(!untouched.monogramFileId.isGiven());
        QVERIFY(!untouched.bodyFont.isGiven());

        state.logoFileId.reset();
        state.fontFileIds.clear();
        state.primaryColor.clear();
        state.accentColor = QStringLiteral("   ");
        state.houseTone = QStringLiteral(" ");
        const BrandKitRepository::KitFields cleared = state.saveFields(&kit);
        QVERIFY(cleared.logoFileId.isNull());
        QVERIFY(cleared.fontFileIds.isNull());
        QVERIFY(!cleared.fontLicenseAttested.isGiven());
        QVERIFY(cleared.brandColors.isNull());
        QVERIFY(cleared.houseTone.isNull());
        QVERIFY(!cleared.legalFooter.isGiven());
    }

    void sortsKits()
    {
        QList<BrandKit> kits{
            BrandKitEditorStateTest::kitOf({{"id", "old"}, {"updatedAt", "2026-01-01T00:00:00Z"}}),
            BrandKitEditorStateTest::kitOf({{"id", "new"}, {"updatedAt", "2026-03-01T00:00:00Z"}}),
            BrandKitEditorStateTest::kitOf(
                {{"id", "default"}, {"isDefault", true}, {"updatedAt", "2025-01-01T00:00:00Z"}}),
            BrandKitEditorStateTest::kitOf({{"id", "mid"}, {"updatedAt", "2026-02-01T00:00:00Z"}})};
        BrandKitRules::sortKits(kits);
        QStringList ids;
        for (const BrandKit& kit : kits) {
            ids.append(kit.id());
        }
        QCOMPARE(ids, (QStringList{"default", "new", "mid", "old"}));
    }

    void mimeTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("font");
        QTest::newRow("capital PNG") << "LOGO.PNG"
                                     << "image/png"
                                     << "font/ttf";
        QTest::newRow("no dot") << "logo"
                                << "application/octet-stream"
                                << "font/ttf";
        QTest::newRow("last dot counts") << "deck.v2.pptx"
                                         << "application/vnd.openxmlformats-officedocument."
                                            "presentationml.presentation"
                                         << "font/ttf";
        QTest::newRow("docx") << "letter.docx"
                              << "application/vnd.openxmlformats-officedocument."
                                 "wordprocessingml.document"
                              << "font/ttf";
        QTest::newRow("svg") << "mark.svg"
                             << "image/svg+xml"
                             << "font/ttf";
        QTest::newRow("jpeg") << "a.JPEG"
                              << "image/jpeg"
                              << "font/ttf";
        QTest::newRow("webp") << "a.webp"
                              << "image/webp"
                              << "font/ttf";
        QTest::newRow("otf") << "Face.OTF"
                             << "application/octet-stream"
                             << "font/otf";
        QTest::newRow("woff2") << "face.woff2"
                               << "application/octet-stream"
                               << "font/woff2";
        QTest::newRow("woff") << "face.woff"
                              << "application/octet-stream"
                              << "font/woff";
    }
    void mimeTypes()
    {
        QFETCH(QString, name);
        QFETCH(QString, slot);
        QFETCH(QString, font);
        QCOMPARE(BrandKitRules::guessMime(name), slot);
        QCOMPARE(BrandKitRules::fontMime(name), font);
    }
};

KELD_TEST(TestBrandKitEditorState);
#include "tst_brand_kit_editor_state.moc"
