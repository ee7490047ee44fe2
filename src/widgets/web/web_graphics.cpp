#include "widgets/web/web_graphics.h"

#include "utils/log_categories.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QThread>

#include <array>

bool WebGraphics::isSoftwareRenderer(QByteArrayView renderer)
{
    const QByteArray name = renderer.toByteArray().trimmed().toLower();
    if (name.isEmpty()) {
        return true;
    }
    // Mesa's software rasterizers, the one Chromium brings, and Windows' fallbacks.
    static constexpr std::array<const char*, 7> kSoftware{"llvmpipe",
                                                          "softpipe",
                                                          "swrast",
                                                          "software rasterizer",
                                                          "swiftshader",
                                                          "gdi generic",
                                                          "microsoft basic render"};
    for (const char* word : kSoftware) {
        if (name.contains(word)) {
            return true;
        }
    }
    return false;
}

std::optional<QByteArray> WebGraphics::shareContextRenderer()
{
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (!context || !context->isValid()) {
        return QByteArray();
    }
    if (context->thread() != QThread::currentThread()) {
        return std::nullopt;
    }
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!surface.isValid() || !context->makeCurrent(&surface)) {
        return std::nullopt;
    }
    const auto* name =
        reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    QByteArray renderer(name ? name : "");
    context->doneCurrent();
    return renderer;
}

bool WebGraphics::chooseSceneGraph()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QMLSCENE_DEVICE")) {
        return false;
    }
    // The choice holds only before the first Qt Quick window; the module loads on the
    // application's thread before any of its views.
    if (QCoreApplication::instance() &&
        QCoreApplication::instance()->thread() != QThread::currentThread()) {
        return false;
    }
    const std::optional<QByteArray> renderer = shareContextRenderer();
    if (!renderer || !isSoftwareRenderer(*renderer)) {
        return false;
    }
    qCInfo(lcUi, "[WebGraphics] web views draw in software (OpenGL renderer: %s)",
           renderer->isEmpty() ? "none" : renderer->constData());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}
