#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "models/screen_snapshot.h"
#include "models/setup_session_context.h"
#include "support/gallery_support.h"
#include "support/screenshot.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "widgets/chat/screen_snapshot_accordion.h"
#include "widgets/chat/setup_session_context_accordion.h"
#include "widgets/chat/snapshot_module_section.h"
#include "widgets/fading_chip_row.h"
#include "widgets/suggestion_strip.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// KELD_GALLERY_DIR, else the shared gallery folder.
QString galleryFolder()
{
    const QString dir = qEnvironmentVariable("KELD_GALLERY_DIR");
    return dir.isEmpty() ? Gallery::folder() : dir;
}

QList<SuggestionChip> followUps()
{
    QList<SuggestionChip> chips;
    for (const char* text :
         {"Show me the numbers", "Compare with last month", "Draft a follow-up post for LinkedIn",
          "Who engaged most this week?", "Summarise the open tasks"}) {
        chips.append({QString::fromUtf8(text), QString::fromUtf8(text)});
    }
    return chips;
}

ScreenSnapshot sevenTaskSnapshot()
{
    Json items = Json::array();
    const char* titles[] = {"Call the supplier", "Plan the spring menu", "Book the venue",
                            "Send the invoice",  "Renew the domain",     "Hire a weekend cook",
                            "Order new aprons"};
    for (int i = 0; i < 7; ++i) {
        items.push_back({{"id", "t" + std::to_string(i)}, {"title", titles[i]}});
    }
    items[0]["subtitle"] = "Today";
    items[2]["subtitle"] = "Due Friday";
    return ScreenSnapshot(
        {.source = QStringLiteral("tasks.list"),
         .capturedAt = QDateTime::currentDateTimeUtc().addSecs(-600).toString(Qt::ISODate),
         .modules = {ScreenSnapshotModule({.moduleId = QStringLiteral("tasks.list"),
                                           .title = QStringLiteral("Open tasks"),
                                           .itemCount = 7,
                                           .summary = QStringLiteral("7 open, 2 due this week"),
                                           .envelope = JsonObject(Json{{"previewItems", items}})}),
                     ScreenSnapshotModule({.moduleId = QStringLiteral("goal"),
                                           .title = QStringLiteral("Goal"),
                                           .itemCount = 1,
                                           .envelope = JsonObject(Json::parse(
                                               R"({"id":"g1","name":"Double weekday bookings",
                                                   "status":"active","progress":40})"))})}});
}

QWidget* labelled(const QString& caption, QWidget* sample)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new ElegantSectionLabel(caption));
    column->addWidget(sample);
    return box;
}

} // namespace

class TestContextStripGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stripsAndAccordions_data() { Gallery::addLookRows(); }
    void stripsAndAccordions()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        auto page = std::make_unique<Gallery::Backdrop>();
        Gallery::applyLook(page.get(), dark, zoom);
        auto* columns = new QHBoxLayout(page.get());
        columns->setContentsMargins(28, 24, 28, 24);
        columns->setSpacing(28);

        auto* left = new QWidget;
        left->setFixedWidth(int(460 * zoom));
        auto* strips = new QVBoxLayout(left);
        strips->setContentsMargins(0, 0, 0, 0);
        strips->setSpacing(18);
        auto* start = new SuggestionStrip(followUps(), {}, true);
        strips->addWidget(labelled(QStringLiteral("Overflowing, at the start"), start));
        auto* middle = new SuggestionStrip(followUps(), {}, false);
        strips->addWidget(labelled(QStringLiteral("Scrolled to the middle"), middle));
        auto* end = new SuggestionStrip(followUps(), {}, false);
        strips->addWidget(labelled(QStringLiteral("Scrolled to the end"), end));
        auto* fits = new SuggestionStrip({{"Yes", "Yes"}, {"Not now", "Not now"}}, {}, false);
        strips->addWidget(labelled(QStringLiteral("Chips that fit"), fits));
        strips->addStretch(1);
        columns->addWidget(left, 0, Qt::AlignTop);

        auto* middleColumn = new QWidget;
        middleColumn->setFixedWidth(int(440 * zoom));
        auto* accordions = new QVBoxLayout(middleColumn);
        accordions->setContentsMargins(0, 0, 0, 0);
        accordions->setSpacing(4);
        accordions->addWidget(new ElegantSectionLabel(QStringLiteral("Snapshot, collapsed")));
        accordions->addWidget(new ScreenSnapshotAccordion(sevenTaskSnapshot()));
        accordions->addWidget(new ElegantSectionLabel(QStringLiteral("Snapshot, expanded")));
        auto* open = new ScreenSnapshotAccordion(sevenTaskSnapshot());
        open->setExpanded(true);
        accordions->addWidget(open);
        accordions->addStretch(1);
        columns->addWidget(middleColumn, 0, Qt::AlignTop);

        auto* right = new QWidget;
        right->setFixedWidth(int(440 * zoom));
        auto* more = new QVBoxLayout(right);
        more->setContentsMargins(0, 0, 0, 0);
        more->setSpacing(4);
        more->addWidget(new ElegantSectionLabel(QStringLiteral("Seven titles, shown in full")));
        auto* full = new ScreenSnapshotAccordion(
            ScreenSnapshot({.source = QStringLiteral("dashboard"),
                            .modules = {sevenTaskSnapshot().modules().first()}}));
        full->setExpanded(true);
        more->addWidget(full);
        more->addWidget(new ElegantSectionLabel(QStringLiteral("Setup session")));
        more->addWidget(new SetupSessionContextAccordion(
            SetupSessionContext({.kind = QStringLiteral("strategy"),
                                 .originHint = QStringLiteral("edit"),
                                 .goalName = QStringLiteral("Double weekday bookings")})));
        auto* setupOpen = new SetupSessionContextAccordion(
            SetupSessionContext({.kind = QStringLiteral("growth"),
                                 .originHint = QStringLiteral("restrategize"),
                                 .goalName = QStringLiteral("Double weekday bookings"),
                                 .existingStrategyName = QStringLiteral("Lunch club push")}));
        setupOpen->setExpanded(true);
        more->addWidget(setupOpen);
        more->addStretch(1);
        columns->addWidget(right, 0, Qt::AlignTop);

        const QSize size(int(1460 * zoom), int(760 * zoom));
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QVERIFY(SettleWait::finished(page.get()));
        for (SnapshotModuleSection* section : full->findChildren<SnapshotModuleSection*>()) {
            section->setExpanded(true);
        }
        QScrollBar* middleBar = middle->row()->scrollArea()->horizontalScrollBar();
        middleBar->setValue(middleBar->maximum() / 2);
        QScrollBar* endBar = end->row()->scrollArea()->horizontalScrollBar();
        endBar->setValue(endBar->maximum());
        QTRY_VERIFY(start->row()->fadeAtEnd() && !start->row()->fadeAtStart());
        QVERIFY(middle->row()->fadeAtStart() && middle->row()->fadeAtEnd());
        QVERIFY(end->row()->fadeAtStart() && !end->row()->fadeAtEnd());
        QVERIFY(!fits->row()->fadeAtStart() && !fits->row()->fadeAtEnd());
        QVERIFY(SettleWait::finished(page.get()));
        const QString file = Screenshot::save(
            page.get(), QStringLiteral("context_strips_") + Gallery::tag(dark, zoom), size,
            galleryFolder());
        QVERIFY(QFileInfo::exists(file));
    }
};

KELD_TEST(TestContextStripGallery);
#include "tst_context_strip_gallery.moc"
