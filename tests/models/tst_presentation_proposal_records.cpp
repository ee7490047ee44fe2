#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/presentation_edit_proposal_payload_v1.h"
#include "models/presentation_proposal_payload_v1.h"
#include "support/fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

namespace {

Json described(const PresentationProposalSlideV1& slide)
{
    return {{"heading", textOrNull(slide.heading())},
            {"subheading", textOrNull(slide.subheading())},
            {"bullets", texts(slide.bullets())},
            {"notes", textOrNull(slide.notes())}};
}

Json described(const std::optional<SlideContentSummaryV1>& summary)
{
    if (!summary) {
        return Json();
    }
    return {{"heading", textOrNull(summary->heading())},
            {"subheading", textOrNull(summary->subheading())},
            {"bulletCount", numberOrNull(summary->bulletCount())}};
}

PresentationProposalSpecV1 spec(const QString& text)
{
    const auto read = PresentationProposalSpecV1::fromJson(parsed(text));
    if (!read) {
        qFatal("spec does not read");
    }
    return *read;
}

const PlacementPreset& preset(const QString& id)
{
    for (const auto& preset : PlacementPreset::all()) {
        if (preset.id() == id) {
            return preset;
        }
    }
    qFatal("no preset %s", qPrintable(id));
}

} // namespace

class TestPresentationProposalRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheExampleProposal()
    {
        const auto payload = PresentationProposalPayloadV1::fromJson(
            Fixtures::json(u"models/chat_payloads/presentation_proposal_v1.json"_s));
        QVERIFY(payload);
        QCOMPARE(writtenOf(payload->spec()),
                 uR"({"title":"Q2 board update","slides":[],"theme":"dark","watermark":true,)"
                 uR"("aspectRatio":"16:10","placementPreset":"widescreen"})"_s);
        auto slides = Json::array();
        for (const auto& slide : payload->spec().slides()) {
            slides.push_back(described(slide));
        }
        QCOMPARE(
            dumpOf(slides),
            uR"([{"heading":"Highlights","subheading":null,)"
            uR"("bullets":["Revenue up 12%","Two new markets"],"notes":"Keep it short"},)"
            uR"({"heading":"Risks","subheading":"What could slow us down","bullets":[],)"
            uR"("notes":null},{"heading":null,"subheading":null,"bullets":[],"notes":null}])"_s);
        QCOMPARE(payload->proposalIndexId(), u"pr-1"_s);
        QCOMPARE(payload->disposition(), std::optional<QString>(u"create"_s));
        QCOMPARE(payload->summary(),
                 std::optional<QString>(u"A ten-minute update for the board"_s));
        QCOMPARE(payload->updateArtifactId(), std::optional<QString>(u"art-3"_s));
        QCOMPARE(payload->reasoning(), std::optional<QString>(u"The board meets on Thursday"_s));
    }

    void readsSpecSettings_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        const auto with = [](const char* rest) {
            return uR"({"title":"T","slides":[],)"_s + QLatin1String(rest);
        };
        const QString defaults = with(R"("theme":"light","watermark":true,"aspectRatio":"16:9"})");
        QTest::newRow("defaults") << R"({"title":"T"})" << defaults;
        QTest::newRow("dark in capitals")
            << R"({"title":"T","theme":"Dark"})"
            << with(R"("theme":"dark","watermark":true,"aspectRatio":"16:9"})");
        QTest::newRow("other theme word") << R"({"title":"T","theme":"sepia"})" << defaults;
        QTest::newRow("a4 in lower case") << R"({"title":"T","aspectRatio":"a4"})" << defaults;
        QTest::newRow("A4") << R"({"title":"T","aspectRatio":"A4"})"
                            << with(R"("theme":"light","watermark":true,"aspectRatio":"A4"})");
        QTest::newRow("watermark literal false")
            << R"({"title":"T","watermark":false})"
            << with(R"("theme":"light","watermark":false,"aspectRatio":"16:9"})");
        QTest::newRow("watermark 0") << R"({"title":"T","watermark":0})" << defaults;
        QTest::newRow("watermark text false") << R"({"title":"T","watermark":"false"})" << defaults;
        QTest::newRow("slides not a list, bullets not a list")
            << R"({"title":"T","slides":{"heading":"H"}})" << defaults;
    }

    void readsSpecSettings()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        QCOMPARE(writtenOf(spec(input)), written);
    }

    void aspectRatios_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("widescreen") << "16:9"
                                    << "16:9"
                                    << "PresentationAspectRatio.widescreen";
        QTest::newRow("wide") << "16:10"
                              << "16:10"
                              << "PresentationAspectRatio.wide";
        QTest::newRow("vertical") << "9:16"
                                  << "Vertical (9:16)"
                                  << "PresentationAspectRatio.vertical";
        QTest::newRow("portrait social") << "4:5"
                                         << "Portrait (4:5)"
                                         << "PresentationAspectRatio.portraitSocial";
        QTest::newRow("letter") << "Letter"
                                << "Print (US Letter)"
                                << "PresentationAspectRatio.printLetter";
        QTest::newRow("poster") << "2:3"
                                << "Portrait (2:3)"
                                << "PresentationAspectRatio.poster";
    }

    void aspectRatios()
    {
        QFETCH(QString, wire);
        QFETCH(QString, label);
        QFETCH(QString, text);
        const auto ratio = presentationAspectRatioFromWire(wire);
        QCOMPARE(wireString(ratio), wire);
        QCOMPARE(pickerLabel(ratio), label);
        QCOMPARE(enumText(ratio), text);
    }

    void everyPresetNamesAListedRatio()
    {
        QStringList ids;
        for (const auto& preset : PlacementPreset::all()) {
            ids << preset.id();
            QCOMPARE(wireString(presentationAspectRatioFromWire(preset.aspectRatio())),
                     preset.aspectRatio());
        }
        QCOMPARE(ids, (QStringList{u"linkedin-carousel"_s, u"instagram-portrait"_s, u"story-reel"_s,
                                   u"square-post"_s, u"print-a4"_s, u"print-letter"_s, u"poster"_s,
                                   u"widescreen"_s, u"classic"_s}));
    }

    void copies_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        const auto base = spec(uR"({"title":"T","theme":"dark","watermark":false,)"
                               uR"("slides":[{"heading":"H"}]})"_s);
        QTest::newRow("story-reel preset")
            << writtenOf(base.copyWithPreset(preset(u"story-reel"_s)))
            << R"({"title":"T","slides":[],"theme":"dark","watermark":false,)"
               R"("aspectRatio":"9:16","placementPreset":"story-reel"})";
        QTest::newRow("print-letter preset")
            << writtenOf(base.copyWithPreset(preset(u"print-letter"_s)))
            << R"({"title":"T","slides":[],"theme":"dark","watermark":false,)"
               R"("aspectRatio":"Letter","placementPreset":"print-letter"})";
        QTest::newRow("copy with a ratio keeps theme and watermark")
            << writtenOf(base.copyWith(std::nullopt, std::nullopt, PresentationAspectRatio::square))
            << R"({"title":"T","slides":[],"theme":"dark","watermark":false,"aspectRatio":"1:1"})";
        QTest::newRow("copy with theme and watermark")
            << writtenOf(base.copyWith(PresentationTheme::light, true))
            << R"({"title":"T","slides":[],"theme":"light","watermark":true,"aspectRatio":"16:9"})";
    }

    void copies()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    void presetCopyKeepsTheSlides()
    {
        const auto base = spec(uR"({"title":"T","slides":[{},{},{}]})"_s);
        QCOMPARE(base.copyWithPreset(preset(u"classic"_s)).slides().size(), 3);
    }

    void proposalNeedsSpecAndId_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("spec not an object") << R"({"spec":"T","proposalIndexId":"i"})";
        QTest::newRow("spec without title") << R"({"spec":{"theme":"dark"},"proposalIndexId":"i"})";
        QTest::newRow("no index id") << R"({"spec":{"title":"T"}})";
    }

    void proposalNeedsSpecAndId()
    {
        QFETCH(QString, input);
        QVERIFY(!PresentationProposalPayloadV1::fromJson(parsed(input)));
    }

    void readsTheExampleEdit()
    {
        const auto edit = PresentationEditProposalPayloadV1::fromJson(
            Fixtures::json(u"models/chat_payloads/presentation_edit_proposal_v1.json"_s));
        QVERIFY(edit);
        QCOMPARE(
            writtenOf(*edit),
            uR"({"artifactId":"art-3","operation":"replace","slideIndex":2,"toIndex":null})"_s);
        QCOMPARE(dumpOf(described(edit->after())),
                 uR"({"heading":"Risks and mitigations","subheading":null,"bulletCount":4})"_s);
        QCOMPARE(
            dumpOf(described(edit->before())),
            uR"({"heading":"Risks","subheading":"What could slow us down","bulletCount":3})"_s);
        QCOMPARE(edit->proposalIndexId(), u"pe-1"_s);
        QCOMPARE(edit->summary(), std::optional<QString>(u"Adds mitigations to the risks slide"_s));
    }

    void readsEdits_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("reorder with both indexes")
            << R"({"artifactId":"a","proposalIndexId":"i","operation":"reorder","slideIndex":1,)"
               R"("toIndex":4.2,"after":"x","before":[1]})"
            << R"({"artifactId":"a","operation":"reorder","slideIndex":1,"toIndex":4})";
        QTest::newRow("add without indexes")
            << R"({"artifactId":"a","proposalIndexId":"i","operation":"add"})"
            << R"({"artifactId":"a","operation":"add","slideIndex":null,"toIndex":null})";
        QTest::newRow("unlisted operation")
            << R"({"artifactId":"a","proposalIndexId":"i","operation":"move"})"
            << "<none>";
        QTest::newRow("operation in capitals")
            << R"({"artifactId":"a","proposalIndexId":"i","operation":"Add"})"
            << "<none>";
        QTest::newRow("no artifact") << R"({"proposalIndexId":"i","operation":"add"})"
                                     << "<none>";
        QTest::newRow("no index id") << R"({"artifactId":"a","operation":"add"})"
                                     << "<none>";
    }

    void readsEdits()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const auto edit = PresentationEditProposalPayloadV1::fromJson(parsed(input));
        QCOMPARE(edit ? writtenOf(*edit) : u"<none>"_s, written);
    }

    void rejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("numeric title") << R"({"spec":{"title":1},"proposalIndexId":"i"})"
                                       << "spec.title";
        QTest::newRow("non-text preset")
            << R"({"spec":{"title":"T","placementPreset":true},"proposalIndexId":"i"})"
            << "spec.placementPreset";
        QTest::newRow("numeric slide heading")
            << R"({"spec":{"title":"T","slides":["x",{"heading":2}]},"proposalIndexId":"i"})"
            << "spec.slides[1].heading";
        QTest::newRow("numeric theme")
            << R"({"spec":{"title":"T","theme":1},"proposalIndexId":"i"})"
            << "spec.theme";
        QTest::newRow("numeric summary")
            << R"({"spec":{"title":"T"},"proposalIndexId":"i","summary":1})"
            << "summary";
    }

    void rejectsWrongTypes()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        const Json json = parsed(input);
        QCOMPARE(errorKeyOf([&] { return PresentationProposalPayloadV1::fromJson(json); }), key);
    }

    void editRejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::newRow("text slide index")
            << R"({"artifactId":"a","proposalIndexId":"i","operation":"add","slideIndex":"2"})"
            << "slideIndex";
        QTest::newRow("text bullet count after")
            << R"({"artifactId":"a","proposalIndexId":"i","operation":"add",)"
               R"("after":{"bulletCount":"3"}})"
            << "after.bulletCount";
        QTest::newRow("numeric operation")
            << R"({"artifactId":"a","proposalIndexId":"i","operation":1})"
            << "operation";
    }

    void editRejectsWrongTypes()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        const Json json = parsed(input);
        QCOMPARE(errorKeyOf([&] { return PresentationEditProposalPayloadV1::fromJson(json); }),
                 key);
    }
};

KELD_TEST(TestPresentationProposalRecords);
#include "tst_presentation_proposal_records.moc"
