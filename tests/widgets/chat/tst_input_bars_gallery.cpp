#include "support/voice_test_host.h"
#include "support/gallery_support.h"
#include "support/screenshot.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "services/streams/transcription_service.h"
#include "state/attachment_staging_controller.h"
#include "utils/text_controller.h"
#include "state/voice_dictation_controller.h"
#include "theme/app_fonts.h"
#include "widgets/chat/desktop_input_bar.h"
#include "widgets/chat/home_style_input_bar.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <list>
#include <memory>

namespace {

Attachment stagedFile(const QString& name, const QString& mime, UploadStatus status,
                      const QString& path = {}, int progress = 100)
{
    Attachment a = Attachment::fromLocalFile(
        name, Attachment::generateId(QStringLiteral("g")),
        path.isEmpty() ? QStringLiteral("/missing/") + name : path, mime, 2048);
    Attachment::Changes c;
    c.uploadStatus = status;
    c.uploadProgress = progress;
    if (status == UploadStatus::Success) {
        c.url = QStringLiteral("https://files.example/") + name;
    }
    if (status == UploadStatus::Error) {
        c.errorMessage = QStringLiteral("Upload failed");
    }
    return a.copyWith(c);
}

// One page of samples of one bar kind in one theme.
struct Page {
    std::unique_ptr<Gallery::Backdrop> root = std::make_unique<Gallery::Backdrop>();
    QVBoxLayout* column = nullptr;
    std::list<TextController> texts;
    std::list<AttachmentStagingController> stagings;

    explicit Page(bool dark)
    {
        Gallery::applyLook(root.get(), dark, 1.0);
        column = new QVBoxLayout(root.get());
        column->setContentsMargins(32, 24, 32, 24);
        column->setSpacing(8);
    }

    AttachmentStagingController& staging() { return stagings.emplace_back(); }

    void add(bool home, const QString& caption, ComposerInputs in, const QString& text,
             AttachmentStagingController* staging = nullptr)
    {
        TextController& t = texts.emplace_back(text);
        in.textController = &t;
        in.staging = staging;
        in.showDisclaimer = true;
        in.onSend = [](const QString&, const QList<Attachment>&) {};
        in.onStop = [] {};
        column->addWidget(Gallery::caption(caption));
        const QString hint = QStringLiteral("What can I do for you today?");
        if (home) {
            column->addWidget(new HomeStyleInputBar(
                in, hint, QStringLiteral("Quobel can make mistakes. Check important info.")));
        } else {
            column->addWidget(new DesktopInputBar(in, hint));
        }
        column->addSpacing(12);
    }
};

QString makeImage(const QTemporaryDir& dir)
{
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 240, 160);
    g.setColorAt(0, QColor(0x6A, 0x9B, 0xD8));
    g.setColorAt(1, QColor(0xF0, 0xB8, 0x6C));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(255, 255, 255, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(170, 50), 22, 22);
    p.end();
    const QString path = dir.filePath(QStringLiteral("sunset.png"));
    image.save(path);
    return path;
}

} // namespace

class TestInputBarsGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppFonts::ensureLoaded();
        QDir().mkpath(Gallery::folder());
    }

    void bars_data()
    {
        QTest::addColumn<bool>("home");
        QTest::addColumn<bool>("dark");
        QTest::newRow("desktop light") << false << false;
        QTest::newRow("desktop dark") << false << true;
        QTest::newRow("home light") << true << false;
        QTest::newRow("home dark") << true << true;
    }
    void bars()
    {
        QFETCH(bool, home);
        QFETCH(bool, dark);
        QTemporaryDir dir;
        const QString image = makeImage(dir);
        Page page(dark);
        ComposerInputs in;
        in.onPickFromLibrary = [] {};
        page.add(home, QStringLiteral("Empty"), in, {});
        page.add(home, QStringLiteral("With text"), in,
                 QStringLiteral("Summarise the Q3 review deck and list the open decisions."));
        AttachmentStagingController& files = page.staging();
        files.add(stagedFile(QStringLiteral("sunset.png"), QStringLiteral("image/png"),
                             UploadStatus::Uploading, image, 40));
        files.add(stagedFile(QStringLiteral("Q3 review.pdf"), QStringLiteral("application/pdf"),
                             UploadStatus::Success));
        files.add(stagedFile(QStringLiteral("leads.csv"), QStringLiteral("text/csv"),
                             UploadStatus::Error));
        files.add(stagedFile(QStringLiteral("brief.docx"), QStringLiteral("application/msword"),
                             UploadStatus::Duplicate));
        files.add(stagedFile(QStringLiteral("README"), QStringLiteral("text/plain"),
                             UploadStatus::Success));
        page.add(home, QStringLiteral("Staged attachments (uploading, done, failed, on file)"), in,
                 QStringLiteral("Compare these"), &files);
        AttachmentStagingController& ready = page.staging();
        ready.add(stagedFile(QStringLiteral("sunset.png"), QStringLiteral("image/png"),
                             UploadStatus::Success, image));
        page.add(home, QStringLiteral("Ready to send with a picture"), in,
                 QStringLiteral("What is in this picture?"), &ready);
        ComposerInputs streaming = in;
        streaming.streaming = true;
        streaming.mode = ComposerMode::you;
        page.add(home, QStringLiteral("A reply streams (You mode border): Stop, sending blocked"),
                 streaming, QStringLiteral("Follow-up waits"));
        ComposerInputs disabled = in;
        disabled.enabled = false;
        page.add(home, QStringLiteral("Disabled"), disabled, {});

        page.column->addStretch(1);
        const int width = home ? 520 : 820;
        const QString name = QStringLiteral("%1_%2").arg(home ? QStringLiteral("home_style_bar")
                                                              : QStringLiteral("desktop_bar"),
                                                         Gallery::tag(dark, 1.0));
        page.root->resize(width, home ? 1180 : 980);
        page.root->show();
        // Past the action button's cross-fade.
        QVERIFY(SettleWait::finished(page.root.get()));
        const QString path =
            Screenshot::save(page.root.get(), name, page.root->size(), Gallery::folder());
        QVERIFY(QFileInfo(path).size() > 0);

        // Dictation is one state for the run: a page of its own.
        Page dictating(dark);
        dictating.add(home, QStringLiteral("Dictating"), in, {});
        dictating.column->addStretch(1);
        VoiceTestHost voice;
        QVERIFY(voice.dictateUntilRecording());
        for (int i = 0; i < 32; ++i) {
            TranscriptionService::instance().addInputLevel(0.01 +
                                                           0.05 * std::abs(std::sin(i * 0.5)));
        }
        dictating.root->resize(width, 200);
        dictating.root->show();
        QVERIFY(SettleWait::finished(dictating.root.get()));
        QVERIFY(
            QFileInfo(Screenshot::save(dictating.root.get(), name + QStringLiteral("_dictating"),
                                       dictating.root->size(), Gallery::folder()))
                .size() > 0);
    }
};

KELD_TEST(TestInputBarsGallery);
#include "tst_input_bars_gallery.moc"
