#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "models/screen_snapshot.h"
#include "models/setup_session_context.h"
#include "models/thinking_step.h"
#include "support/gallery_support.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/attachment_drop_overlay.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/duplicate_upload_card.h"
#include "widgets/chat/edit_message_button.h"
#include "widgets/chat/screen_snapshot_accordion.h"
#include "widgets/chat/scroll_to_bottom_button.h"
#include "widgets/chat/setup_session_context_accordion.h"
#include "widgets/reasoning_digest_block.h"
#include "widgets/score_chip.h"
#include "widgets/source_log_row_content.h"
#include "widgets/source_material_zone.h"
#include "widgets/timeline_row_shell.h"
#include "widgets/voice_dictation_waveform.h"
#include "widgets/voice_recorder_button.h"
#include "widgets/youtube_source_widget.h"
#include "widgets/remote_image_view.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// A recorder that never records: the gallery shows the idle button.
class IdleRecorder final : public VoiceNoteRecorder {
public:
    QCoro::Task<bool> hasPermission() override { co_return true; }
    QCoro::Task<void> start(QString, VoiceNoteFormat) override { co_return; }
    QCoro::Task<std::optional<QString>> stop() override { co_return std::nullopt; }
    void release() override {}
};

QWidget* column(QWidget* parent, int spacing = 12)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return w;
}

QImage swatch(QColor top, QColor bottom)
{
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 180);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    return image;
}

QWidget* contextColumn()
{
    auto* w = column(nullptr, 4);
    auto* l = static_cast<QVBoxLayout*>(w->layout());
    l->addWidget(new ElegantSectionLabel(QStringLiteral("Conversation context")));
    auto* snapshot = new ScreenSnapshotAccordion(ScreenSnapshot(
        {.source = QStringLiteral("tasks.list"),
         .capturedAt = QStringLiteral("2026-03-05T14:07:00"),
         .modules = {ScreenSnapshotModule({.moduleId = QStringLiteral("tasks.list"),
                                           .title = QStringLiteral("Open tasks"),
                                           .itemCount = 5,
                                           .summary = QStringLiteral("5 open, 2 due this week"),
                                           .envelope = JsonObject(Json::parse(R"({"previewItems":[
                  {"id":"t1","title":"Call the supplier","subtitle":"Today"},
                  {"id":"t2","title":"Plan the spring menu"},{"id":"t3","title":"Book the venue"},
                  {"id":"t4","title":"Send the invoice"},{"id":"t5","title":"Renew the domain"}]})"))})}}));
    snapshot->setExpanded(true);
    l->addWidget(snapshot);
    l->addWidget(new SetupSessionContextAccordion(
        SetupSessionContext({.kind = QStringLiteral("strategy"),
                             .originHint = QStringLiteral("edit"),
                             .goalName = QStringLiteral("Double weekday bookings")})));
    auto* setupOpen = new SetupSessionContextAccordion(
        SetupSessionContext({.kind = QStringLiteral("growth"),
                             .originHint = QStringLiteral("restrategize"),
                             .goalName = QStringLiteral("Double weekday bookings"),
                             .existingStrategyName = QStringLiteral("Lunch club push")}));
    setupOpen->setExpanded(true);
    l->addWidget(setupOpen);
    l->addStretch(1);
    return w;
}

QWidget* reasoningColumn()
{
    auto* w = column(nullptr, 0);
    auto* l = static_cast<QVBoxLayout*>(w->layout());
    l->addWidget(new ElegantSectionLabel(QStringLiteral("Reasoning timeline")));
    l->addSpacing(10);
    const ThinkingStep step = ThinkingStep::fromJson(Json::parse(R"({"message":"Searched reviews",
        "argsDigest":"query: \"weekday lunch\" since:2026-02-01","resultDigest":"38 reviews, 6 mention slow service",
        "durationMs":9500,"progressSources":[{"state":"done","label":"google","title":"Reviews"},
        {"state":"failed","label":"yelp","title":"Reviews"},{"state":"fetching","label":"tripadvisor"}]})"));
    auto* stepContent = column(nullptr, 0);
    stepContent->layout()->addWidget(
        new SourceLogRowContent(QStringLiteral("Searched reviews"), false));
    stepContent->layout()->addWidget(new ReasoningDigestBlock(false, step));
    l->addWidget(new TimelineRowShell(QStringLiteral("search"), true, false, stepContent));
    l->addWidget(new TimelineRowShell(
        QStringLiteral("thinking"), true, false,
        new SourceLogRowContent(QStringLiteral("Weekday covers fall when lunch service runs long; "
                                               "a set lunch could fix both."),
                                false)));
    l->addWidget(
        new TimelineRowShell(QStringLiteral("settings"), false, false,
                             new SourceLogRowContent(QStringLiteral("Drafting the plan…"), true)));
    l->addSpacing(16);
    l->addWidget(new ElegantSectionLabel(QStringLiteral("Transcript controls")));
    l->addSpacing(8);
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new EditMessageButton([] {}));
    auto* copied = new CopyMessageButton(QStringLiteral("x"));
    row->addWidget(new CopyMessageButton(QStringLiteral("x")));
    row->addWidget(copied);
    copied->copy();
    auto* scroll = new ScrollToBottomButton([] {});
    scroll->setShown(true);
    row->addWidget(scroll);
    row->addStretch(1);
    l->addWidget(controls);
    l->addSpacing(16);
    l->addWidget(new ElegantSectionLabel(QStringLiteral("Voice")));
    l->addSpacing(8);
    l->addWidget(new VoiceRecorderButton(
        {}, {}, std::make_unique<VoiceNoteRecording>(std::make_unique<IdleRecorder>())));
    l->addSpacing(8);
    auto* wave = new VoiceDictationWaveform(32);
    QList<double> levels;
    for (int i = 0; i < 32; ++i) {
        levels.append(0.04 * (1 + std::sin(i / 2.5)) * (i % 3 == 0 ? 0.6 : 1.0));
    }
    wave->setLevels(levels);
    l->addWidget(wave);
    l->addStretch(1);
    return w;
}

QWidget* sourceColumn()
{
    auto* w = column(nullptr, 14);
    auto* l = static_cast<QVBoxLayout*>(w->layout());
    l->addWidget(new ElegantSectionLabel(QStringLiteral("Source material")));
    SourceMaterialZone::Inputs tweet;
    tweet.platform = QStringLiteral("tweet");
    tweet.postText =
        QStringLiteral("Honestly the best set lunch in town — in and out in 40 minutes.");
    tweet.authorHandle = QStringLiteral("@maria_eats");
    tweet.replyContext = JsonObject(Json::parse(
        R"({"author":"harbourkitchen","text":"Our new weekday set lunch starts Monday: two courses, coffee included."})"));
    tweet.mediaItems = {
        JsonObject(Json::parse(R"({"type":"IMAGE","url":"https://cdn.example/a.jpg"})")),
        JsonObject(Json::parse(R"({"type":"image","url":"https://cdn.example/b.jpg"})"))};
    l->addWidget(new SourceMaterialZone(tweet, {}));
    SourceMaterialZone::Inputs news;
    news.platform = QStringLiteral("news");
    news.headline = QStringLiteral("Restaurant footfall recovers as office workers return");
    news.sourceUrl = QStringLiteral("https://news.example/footfall");
    l->addWidget(new SourceMaterialZone(news, [](const QString&) {}));
    SourceMaterialZone::Inputs video;
    video.platform = QStringLiteral("youtube");
    video.videoTitle = QStringLiteral("How we cut lunch service to 40 minutes");
    video.sourceUrl = QStringLiteral("https://video.example/watch");
    video.thumbnailUrl = QStringLiteral("https://video.example/thumb.jpg");
    auto* zone = new SourceMaterialZone(video, [](const QString&) {});
    l->addWidget(zone);
    auto* chips = new QWidget;
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ScoreChip(8.5, QColor(0xB91C1C), QColor(0xFEE2E2),
                                 AppTheme::withOpacity(QColor(0xB91C1C), 0.15)));
    row->addWidget(new ScoreChip(6, QColor(0xB45309), QColor(0xFEF3C7),
                                 AppTheme::withOpacity(QColor(0xB45309), 0.15)));
    row->addWidget(new ScoreChip(3.2, QColor(0x047857), QColor(0xD1FAE5),
                                 AppTheme::withOpacity(QColor(0x047857), 0.15)));
    row->addStretch(1);
    l->addWidget(chips);
    l->addStretch(1);
    return w;
}

QWidget* dropColumn()
{
    auto* w = column(nullptr, 14);
    auto* l = static_cast<QVBoxLayout*>(w->layout());
    l->addWidget(new ElegantSectionLabel(QStringLiteral("Drop overlay")));
    auto* overlayBox = new QWidget;
    overlayBox->setFixedHeight(260);
    auto* overlay = new AttachmentDropOverlay(overlayBox);
    overlay->setGeometry(0, 0, 420, 260);
    l->addWidget(overlayBox);
    l->addWidget(new ElegantSectionLabel(QStringLiteral("Duplicate upload")));
    auto* card = new DuplicateUploadCard(
        ExistingDocumentMatch({.id = QStringLiteral("doc1"),
                               .fileName = QStringLiteral("Spring menu 2026.pdf"),
                               .fetchUrl = QStringLiteral("https://f/doc1"),
                               .processingStatus = QStringLiteral("failed")}),
        {}, [](DuplicateResolutionChoice) -> QCoro::Task<void> { co_return; });
    l->addWidget(card);
    l->addStretch(1);
    return w;
}

} // namespace

class TestTranscriptGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chatPieces_data() { Gallery::addLookRows(); }
    void chatPieces();
};

void TestTranscriptGallery::chatPieces()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    auto page = std::make_unique<Gallery::Backdrop>();
    Gallery::applyLook(page.get(), dark, zoom);
    auto* columns = new QHBoxLayout(page.get());
    columns->setContentsMargins(28, 24, 28, 24);
    columns->setSpacing(28);
    QWidget* context = contextColumn();
    context->setFixedWidth(430);
    columns->addWidget(context);
    QWidget* reasoning = reasoningColumn();
    reasoning->setFixedWidth(420);
    columns->addWidget(reasoning);
    QWidget* sources = sourceColumn();
    sources->setFixedWidth(400);
    columns->addWidget(sources);
    QWidget* drop = dropColumn();
    drop->setFixedWidth(420);
    columns->addWidget(drop);
    // The thumbnail as if it had arrived.
    for (RemoteImageView* image : page->findChildren<RemoteImageView*>()) {
        image->setImage(swatch(QColor(0xD97548), QColor(0x6A3D94)));
    }
    const QSize size(int(1870 * zoom), int(1000 * zoom));
    QVERIFY(SettleWait::finished(page.get()));
    const QString file =
        Gallery::save(page.get(), QStringLiteral("chat_pieces_") + Gallery::tag(dark, zoom), size);
    QVERIFY(QFileInfo::exists(file));
}

KELD_TEST(TestTranscriptGallery);
#include "tst_transcript_gallery.moc"
