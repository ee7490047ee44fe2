// The first web view's own cost: the floor's one-label window, which after its first frame
// opens one camera feed view through the web module, the way the first screen that embeds a web
// page does. Prints, from the event loop once the view's page has loaded,
//   [WEB] first web view module_ms=<load of the module> view_ms=<view made to page loaded>
//         mapped_before=<0|1> mapped_after=<0|1>
// where mapped_* tells whether the web engine's core library was in /proc/self/maps before the
// module was asked for and once the page had loaded. Then idles until it is ended, so that the
// launcher can measure the tree with the web view (its helper processes included).

#include "theme/ui/elegant/camera_feed_view.h"
#include "theme/ui/web_module.h"
#include "utils/camera_feed_rules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

bool benchWebEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Quobel Keld"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    window.resize(1280, 800);
    window.show();
    QTimer::singleShot(0, &window, [&window, layout] {
        const bool mappedBefore = benchWebEngineMapped();
        QElapsedTimer clock;
        clock.start();
        WebViewFactory* views = WebModule::views();
        const double moduleMs = double(clock.nsecsElapsed()) / 1e6;
        if (!views) {
            std::fprintf(stderr, "bench_web_view: %s\n", qPrintable(WebModule::errorText()));
            QApplication::exit(1);
            return;
        }
        clock.restart();
        CameraFeedView* view = views->createCameraFeedView(&window);
        const QString stream = QStringLiteral("http://127.0.0.1:9/feed.mjpg");
        view->applySettings(CameraFeedRules::settingsFor(stream));
        layout->addWidget(view, 1);
        const auto report = [view, clock, moduleMs, mappedBefore](bool loaded) {
            if (!loaded) {
                std::fputs("bench_web_view: the page did not load\n", stderr);
                QApplication::exit(1);
                return;
            }
            std::fprintf(stderr,
                         "[WEB] first web view module_ms=%.1f view_ms=%.1f mapped_before=%d "
                         "mapped_after=%d\n",
                         moduleMs, double(clock.nsecsElapsed()) / 1e6, mappedBefore ? 1 : 0,
                         benchWebEngineMapped() ? 1 : 0);
            std::fflush(stderr);
            QObject::disconnect(view, nullptr, nullptr, nullptr);
        };
        QObject::connect(view, &CameraFeedView::loadSucceeded, view, [report] { report(true); });
        QObject::connect(view, &CameraFeedView::loadFailed, view, [report] { report(false); });
        view->loadDocument(QStringLiteral("<html><body style=\"background:#000\"></body></html>"),
                           CameraFeedRules::originOf(stream));
    });
    return QApplication::exec();
}
