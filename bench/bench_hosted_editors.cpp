// The hosted editors through their scheme: the time from opening the image editor on a
// 24-megapixel picture to its application's "ready" after "init", and from opening the composer
// on an 80 MB clip to its "init"; and the longest stall of the interface thread while the brand
// kit's two 24-megapixel images become thumbnails. Each figure has a floor measured in the same
// run: the same bytes fetched through the same HTTP client with no page (the two openings), and
// the longest stall while the same two images are only fetched (the thumbnails). The editor's
// reduced copy of the picture is also timed alone, beside the same copy made by the image reader.
//
// Prints one "RESULT <case>_ms=<value>" line per figure. The composer's probe of the clip is a
// stand-in (the clip is not a real video); everything else is the program's own. Run: bench/run,
// or build-bench/bench/bench_hosted_editors.

#include "bench_service.h"

#include "pages/studio/image_editor_page.h"
#include "services/net/dio_client.h"
#include "services/studio/image_editor_support.h"
#include "state/studio/image_editor_remote.h"
#include "pages/studio/video_compose_page.h"
#include "services/artifacts/artifact_io.h"
#include "state/domain_services/video_compose_service.h"
#include "widgets/editor_host/hosted_editor_view.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using BheJson = nlohmann::ordered_json;

// A 6000 × 4000 picture with detail everywhere, as JPEG.
QByteArray bhePicture(int seed)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 6000, 4000);
    sky.setColorAt(0, QColor(30 + seed * 20, 60, 110));
    sky.setColorAt(1, QColor(230, 150, 90));
    p.fillRect(image.rect(), sky);
    QRandomGenerator random(quint32(seed) + 7);
    for (int i = 0; i < 4000; ++i) {
        p.setPen(QColor::fromRgb(random.generate()));
        p.drawLine(random.bounded(6000), random.bounded(4000), random.bounded(6000),
                   random.bounded(4000));
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

FakeService::Reply bheDocument(BheJson data)
{
    data["jobId"] = "job";
    data["createdAt"] = "2024-01-01T00:00:00Z";
    return FakeService::Reply::json(BheJson{{"status", "success"}, {"data", data}});
}

// Runs the loop until `done` holds or `limitMs` passes; the milliseconds it took, or none.
std::optional<double> bheWaitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > limitMs) {
            loop.quit();
        }
    });
    poll.start();
    if (!done()) {
        loop.exec();
    }
    if (!done()) {
        return std::nullopt;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

// The longest gap, in milliseconds, between two ticks of a 1 ms timer until `done` holds.
double bheLongestStall(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done() || clock.elapsed() > limitMs) {
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    return double(longest) / 1e6;
}

double bheFetchMs(const QString& url)
{
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    auto run = [&]() -> QCoro::Task<void> {
        try {
            const QByteArray bytes = co_await ArtifactIO::fetchUrl(url, false, true);
            (void)bytes;
        } catch (...) {
        }
        done = true;
    };
    auto running = run();
    (void)bheWaitFor([&] { return done; }, 120000);
    return double(clock.nsecsElapsed()) / 1e6;
}

// The image editor's view as the kit measurement needs it: no page, messages sent by hand.
class BheQuietView final : public HostedEditorView {
public:
    explicit BheQuietView(QWidget* parent)
        : HostedEditorView(parent)
    {
    }
    // The site "loads" at once, so that the page sends the picture's "init".
    void loadSite(const HostedEditorSite&) override
    {
        QTimer::singleShot(0, this, [this] { Q_EMIT loadStopped(); });
    }
    void reload() override {}
    void runScript(const QString& statement) override
    {
        if (statement.contains(QStringLiteral("\"brandKit\""))) {
            answered = true;
        }
        if (statement.contains(QStringLiteral("\"type\":\"init\""))) {
            initSent = true;
        }
    }
    QUrl publishOnce(QByteArray, QByteArray) override
    {
        return QUrl(QStringLiteral("quobel-editor://image-editor/once/x"));
    }
    void crashContentForTesting() override {}
    void post(const BheJson& message)
    {
        Q_EMIT messageReceived(QByteArray::fromStdString(message.dump()));
    }
    bool answered = false;
    // The picture's "init" goes inline; its reduced copy is published at a one-time address.
    bool initSent = false;
};

// The median of five runs of `work`, in milliseconds.
double bheMedianMs(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

void bheResult(const char* name, std::optional<double> value)
{
    if (value) {
        std::printf("RESULT %s=%.1f\n", name, *value);
    } else {
        std::fprintf(stderr, "bench_hosted_editors: %s did not finish\n", name);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    HostedEditorScheme::reserve();
    QApplication app(argc, argv);
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_hosted_editors: the fake service did not start\n", stderr);
        return 1;
    }
    const QString base = service.baseUrl();
    const QByteArray picture = bhePicture(1);
    const QByteArray second = bhePicture(2);
    QByteArray clip(80'000'000, '\0');
    for (qsizetype i = 0; i < clip.size(); i += 4096) {
        clip[i] = char(i >> 12);
    }
    service.script([&](FakeService& fake) {
        fake.on("GET", QStringLiteral("/files/picture.jpg"),
                FakeService::Reply::bytes(picture, 200, "image/jpeg"));
        fake.on("GET", QStringLiteral("/files/second.jpg"),
                FakeService::Reply::bytes(second, 200, "image/jpeg"));
        fake.on("GET", QStringLiteral("/files/clip.mp4"),
                FakeService::Reply::bytes(clip, 200, "video/mp4"));
        fake.on("GET", QStringLiteral("/documents/img"),
                bheDocument(BheJson{
                    {"id", "img"},
                    {"fileName", "picture.jpg"},
                    {"fileType", "image"},
                    {"mimeType", "image/jpeg"},
                    {"documentUrl", (base + QStringLiteral("/files/picture.jpg")).toStdString()}}));
        fake.on("GET", QStringLiteral("/documents/logo"),
                bheDocument(BheJson{
                    {"id", "logo"},
                    {"fileName", "logo.jpg"},
                    {"fileType", "image"},
                    {"documentUrl", (base + QStringLiteral("/files/picture.jpg")).toStdString()}}));
        fake.on("GET", QStringLiteral("/documents/mark"),
                bheDocument(BheJson{
                    {"id", "mark"},
                    {"fileName", "mark.jpg"},
                    {"fileType", "image"},
                    {"documentUrl", (base + QStringLiteral("/files/second.jpg")).toStdString()}}));
        fake.on("GET", QStringLiteral("/documents/vid"),
                bheDocument(BheJson{
                    {"id", "vid"},
                    {"fileName", "clip.mp4"},
                    {"fileType", "video"},
                    {"mimeType", "video/mp4"},
                    {"size", clip.size()},
                    {"documentUrl", (base + QStringLiteral("/files/clip.mp4")).toStdString()}}));
        fake.on("GET", QStringLiteral("/brand-kits/default"),
                FakeService::Reply::json(
                    BheJson{{"data", BheJson{{"id", "k"},
                                             {"name", "Kit"},
                                             {"logoFileId", "logo"},
                                             {"watermarkFileId", "mark"},
                                             {"brandColors", BheJson{{"primary", "#123456"}}}}}}));
    });
    VideoComposeService::setProbeForTesting([](QString) -> QCoro::Task<VideoSourceInfo> {
        co_return VideoSourceInfo{1920, 1080, 60000, true};
    });

    QWidget window;
    window.resize(1280, 800);
    window.show();

    // Floors: the same bytes through the same client, no page.
    bheResult("image_editor_24mp_floor_ms",
              bheFetchMs(base + QStringLiteral("/files/picture.jpg")));
    bheResult("composer_80mb_floor_ms", bheFetchMs(base + QStringLiteral("/files/clip.mp4")));

    // The editor's copy of the 24-MP picture for an area of 1280 x 760, a quarter of its size,
    // as the page makes it; its floor is the same copy read by the image reader and written as
    // BMP.
    bheResult("jpeg_copy_24mp_ms", bheMedianMs([&picture] {
                  if (!ImageEditorSupport::editorPreview(picture, QSize(1280, 760))) {
                      std::fputs("bench_hosted_editors: the editor's copy was not made\n", stderr);
                  }
              }));
    bheResult("jpeg_copy_24mp_floor_ms", bheMedianMs([&picture] {
                  QBuffer source;
                  source.setData(picture);
                  source.open(QIODevice::ReadOnly);
                  QImageReader reader(&source);
                  reader.setScaledSize(QSize(1500, 1000));
                  reader.setQuality(100);
                  const QImage copy = reader.read();
                  QByteArray bytes;
                  QBuffer out(&bytes);
                  out.open(QIODevice::WriteOnly);
                  copy.save(&out, "BMP");
              }));

    // A first page starts the web engine; the figures below are of a warm engine.
    {
        auto* warm = new ImageEditorPage(
            ImageEditorPageArgs{QStringLiteral("img"), base + QStringLiteral("/files/picture.jpg"),
                                QStringLiteral("picture.jpg")},
            nullptr, std::make_unique<ImageEditorRemote>(DioClient::instance()), &window);
        warm->setGeometry(window.rect());
        warm->show();
        (void)bheWaitFor([warm] { return !warm->isLoading(); }, 120000);
        delete warm;
    }
    // From making the page until it leaves its loading state; the page is deleted after.
    const auto openToReady = [&window](auto* page, const char* name, QElapsedTimer clock) {
        page->setGeometry(window.rect());
        page->show();
        const bool ready = bheWaitFor([page] { return !page->isLoading(); }, 120000).has_value();
        bheResult(name, ready ? std::optional(double(clock.nsecsElapsed()) / 1e6) : std::nullopt);
        delete page;
    };
    {
        QElapsedTimer clock;
        clock.start();
        openToReady(
            new ImageEditorPage(ImageEditorPageArgs{QStringLiteral("img"),
                                                    base + QStringLiteral("/files/picture.jpg"),
                                                    QStringLiteral("picture.jpg")},
                                nullptr, std::make_unique<ImageEditorRemote>(DioClient::instance()),
                                &window),
            "image_editor_24mp_ms", clock);
    }
    {
        QElapsedTimer clock;
        clock.start();
        openToReady(new VideoComposePage(VideoComposePageArgs{QStringLiteral("vid"),
                                                              QStringLiteral("Clip"), std::nullopt},
                                         nullptr, {}, &window),
                    "composer_80mb_ms", clock);
    }

    // The kit's thumbnails: the interface thread's longest stall, beside the same fetches alone.
    {
        QPointer<BheQuietView> view;
        ImageEditorPage::setViewFactoryForTesting([&view](QWidget* parent) -> HostedEditorView* {
            view = new BheQuietView(parent);
            return view;
        });
        auto* page = new ImageEditorPage(
            ImageEditorPageArgs{QStringLiteral("img"), base + QStringLiteral("/files/picture.jpg"),
                                QStringLiteral("picture.jpg")},
            nullptr, std::make_unique<ImageEditorRemote>(DioClient::instance()), &window);
        page->setGeometry(window.rect());
        page->show();
        (void)bheWaitFor([&view] { return bool(view); }, 60000);
        if (view) {
            // The kit is asked for once the picture's "init" has gone, so that its stall is the
            // kit's alone.
            (void)bheWaitFor([&view] { return !view || view->initSent; }, 60000);
            view->post(BheJson{{"type", "ready"}});
            (void)bheWaitFor([page] { return !page->isLoading(); }, 60000);
            QEventLoop settle;
            QTimer::singleShot(200, &settle, &QEventLoop::quit);
            settle.exec();
            view->post(BheJson{{"type", "requestBrandKit"}, {"requestId", "k"}});
            const double stall =
                bheLongestStall([&view] { return !view || view->answered; }, 120000);
            bheResult("kit_thumbnails_longest_stall_ms",
                      view && view->answered ? std::optional(stall) : std::nullopt);
        }
        delete page;
        ImageEditorPage::setViewFactoryForTesting({});
    }
    // The floor of the kit's thumbnails: the same two images only fetched, in the same state
    // of the program (the web engine started).
    {
        bool fetched = false;
        auto fetchBoth = [&]() -> QCoro::Task<void> {
            try {
                const QByteArray a = co_await ArtifactIO::fetchUrl(
                    base + QStringLiteral("/files/picture.jpg"), false, true);
                const QByteArray b = co_await ArtifactIO::fetchUrl(
                    base + QStringLiteral("/files/second.jpg"), false, true);
                (void)a;
                (void)b;
            } catch (...) {
            }
            fetched = true;
        };
        auto running = fetchBoth();
        bheResult("kit_thumbnails_longest_stall_floor_ms",
                  bheLongestStall([&] { return fetched; }, 120000));
    }
    VideoComposeService::setProbeForTesting({});
    return 0;
}
