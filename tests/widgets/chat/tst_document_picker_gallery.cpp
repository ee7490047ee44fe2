#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/screenshot.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "models/bound_artifact.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "utils/clock.h"
#include "widgets/bound_artifact_chip_strip.h"
#include "widgets/bound_artifact_preview_card.h"
#include "widgets/bound_artifacts_sheet.h"
#include "widgets/chat/document_picker_row.h"
#include "widgets/chat/document_picker_sheet.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

const QString kFolder = Gallery::folder();
const QString kConversation = QStringLiteral("conv-1");

Json doc(const char* id, const char* name, const char* created, const char* summary = nullptr)
{
    Json d{{"id", id},
           {"fileName", name},
           {"createdAt", created},
           {"documentUrl", std::string("https://files.example/") + id}};
    if (summary) {
        d["summary"] = summary;
    }
    return d;
}

Json library()
{
    return Json{{"status", "success"},
                {"data",
                 {{"items",
                   {doc("m1", "Spring launch plan.md", "2026-03-01T09:58:30Z",
                        "Timeline, owners and the open questions for the April launch"),
                    doc("c1", "Leads — March export.csv", "2026-03-01T07:10:00Z",
                        "412 rows: name, company, stage, last touch"),
                    doc("x1", "Budget 2026 (board version, final, approved by finance).xlsx",
                        "2026-02-26T10:00:00Z"),
                    doc("t1", "meeting-notes.txt", "2026-03-01T09:20:00Z", "Weekly sync, 24 Feb"),
                    doc("p1", "Signed contract.pdf", "2026-02-20T10:00:00Z"),
                    doc("c2", "supplier-prices.csv", "2026-02-11T10:00:00Z",
                        "Prices per kilo from the three suppliers")}}}}};
}

QWidget* conversationPage()
{
    auto* page = new Gallery::Backdrop;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(48, 32, 48, 32);
    column->setSpacing(14);
    column->addWidget(
        new StyledTextLabel(QStringLiteral("Spring launch"), AppTheme::headlineSmall,
                            [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    column->addWidget(new StyledTextLabel(
        QStringLiteral("Bring in the launch plan and the latest lead export, and I will draft the "
                       "outreach sequence for the first two weeks."),
        AppTheme::bodyMedium, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    column->addStretch(1);
    return page;
}

void bindSix(ArtifactPanelController& panel)
{
    const QList<std::pair<QString, QString>> docs = {
        {"markdown", "Spring launch plan.md"}, {"csv", "Leads — March export with all regions.csv"},
        {"xlsx", "Budget 2026.xlsx"},          {"deck", "Launch deck.sorel.html"},
        {"image", "Hero banner.png"},          {"pdf", "Signed contract.pdf"}};
    int i = 0;
    for (const auto& [kind, name] : docs) {
        ++i;
        panel.bindToConversation(
            kConversation,
            BoundArtifact({.artifactId = QStringLiteral("a%1").arg(i),
                           .kind = kind,
                           .fileName = name,
                           .role = i % 3 == 0 ? BoundArtifactRole::Referenced
                                              : (i % 3 == 1 ? BoundArtifactRole::Created
                                                            : BoundArtifactRole::Derived),
                           .downloadUrl = QStringLiteral("https://files.example/%1").arg(i)}));
    }
}

} // namespace

class TestDocumentPickerGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
        const qint64 now =
            Timestamp::parseIso8601(QStringLiteral("2026-03-01T10:00:00Z"))->toMicrosSinceEpoch();
        Clock::setOverride([now] { return now; });
    }
    void cleanup()
    {
        m_host.reset();
        Clock::setOverride({});
    }

    void picker_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("state");
        for (const char* state : {"list", "empty", "nomatch", "error", "loading"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 light").arg(state)))
                << false << 1.0 << QString::fromLatin1(state);
            QTest::newRow(qPrintable(QStringLiteral("%1 dark").arg(state)))
                << true << 1.0 << QString::fromLatin1(state);
        }
    }
    void picker()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        QFETCH(QString, state);
        if (state == u"empty") {
            m_host->fake.on(
                "GET", "/documents/available",
                Reply::json(Json{{"status", "success"}, {"data", {{"items", Json::array()}}}}));
        } else if (state == u"loading") {
            m_host->fake.on("GET", "/documents/available",
                            Reply::json(library()).withDelay(std::chrono::milliseconds(3000)));
        } else {
            m_host->fake.on("GET", "/documents/available", Reply::json(library()));
        }
        QWidget* page = conversationPage();
        std::unique_ptr<OverlayHost> window(openOverlayWindow(page, {1000, 760}));
        QVERIFY(window);
        Gallery::applyLook(window.get(), dark, zoom);
        QCoro::Task<void> shown = DocumentPickerSheet::show(page, [](const BoundArtifact&) {});
        auto* sheet = window->findChild<DocumentPickerSheet*>();
        QVERIFY(sheet);
        QVERIFY(SettleWait::finished(window.get()));
        QVERIFY(sheet->isSettled());
        if (state != u"loading") {
            QTRY_VERIFY(!sheet->isLoading());
        }
        if (state == u"nomatch") {
            sheet->setSearchText(QStringLiteral("quarterly forecast"));
        } else if (state == u"error") {
            sheet->failLoadForTest(QStringLiteral("The service answered 503"));
        } else if (state == u"list") {
            sheet->toggleKind(QStringLiteral("csv"));
            sheet->toggleKind(QStringLiteral("csv"));
            sheet->toggleKind(QStringLiteral("markdown"));
            sheet->toggleKind(QStringLiteral("csv"));
            Gallery::hover(sheet->rows().at(1));
        }
        QVERIFY(SettleWait::finished(window.get()));
        QVERIFY(
            !Screenshot::save(window.get(),
                              QStringLiteral("picker_%1_%2").arg(state, Gallery::tag(dark, zoom)),
                              QSize(1000, 760), kFolder)
                 .isEmpty());
        if (state == u"list") {
            // Both filters off again: the whole library of supported kinds.
            sheet->toggleKind(QStringLiteral("markdown"));
            sheet->toggleKind(QStringLiteral("csv"));
            QVERIFY(!Screenshot::save(window.get(),
                                      QStringLiteral("picker_all_%1").arg(Gallery::tag(dark, zoom)),
                                      QSize(1000, 760), kFolder)
                         .isEmpty());
        }
        QTest::keyClick(sheet, Qt::Key_Escape);
        TestAwait::awaitTask(std::move(shown));
    }

    void boundStripAndSheet_data() { Gallery::addLookRows(); }
    void boundStripAndSheet()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        ArtifactPanelController panel;
        bindSix(panel);
        QWidget* page = conversationPage();
        auto* strip = new BoundArtifactChipStrip(&panel, kConversation);
        static_cast<QVBoxLayout*>(page->layout())->addWidget(strip);
        std::unique_ptr<OverlayHost> window(openOverlayWindow(page, {1100, 420}));
        QVERIFY(window);
        Gallery::applyLook(window.get(), dark, zoom);
        QVERIFY(SettleWait::finished(window.get()));
        const auto cards = strip->findChildren<BoundArtifactPreviewCard*>();
        QCOMPARE(cards.size(), 4);
        Gallery::hover(cards.at(1));
        QVERIFY(!Screenshot::save(window.get(),
                                  QStringLiteral("bound_strip_%1").arg(Gallery::tag(dark, zoom)),
                                  QSize(int(1100 * zoom), int(420 * zoom)), kFolder)
                     .isEmpty());
        QVERIFY(strip->moreChip());
        QTest::mouseClick(strip->moreChip(), Qt::LeftButton, {},
                          strip->moreChip()->rect().center());
        BoundArtifactsSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = window->findChild<BoundArtifactsSheet*>()) != nullptr);
        window->resize(1000, 760);
        QVERIFY(SettleWait::finished(window.get()));
        QVERIFY(!Screenshot::save(window.get(),
                                  QStringLiteral("bound_sheet_%1").arg(Gallery::tag(dark, zoom)),
                                  QSize(int(1000 * zoom), int(760 * zoom)), kFolder)
                     .isEmpty());
    }

private:
    std::unique_ptr<LoopbackServiceHost> m_host;
};

KELD_TEST(TestDocumentPickerGallery);
#include "tst_document_picker_gallery.moc"
