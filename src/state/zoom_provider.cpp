#include "state/zoom_provider.h"

#include "services/stores/preferences_store.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {
QString zoomKey()
{
    return QStringLiteral("desktop_zoom_v1");
}

double roundedZoom(double value)
{
    // Through two-decimal text, so repeated steps run 1.1, 1.2, … exactly.
    const double clamped = std::clamp(value, ZoomProvider::kMin, ZoomProvider::kMax);
    return QString::number(clamped, 'f', 2).toDouble();
}
} // namespace

ZoomProvider::ZoomProvider(QObject* parent)
    : QObject(parent)
{
    if (auto* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_listening = true;
    }
    const auto stored = PreferencesStore::instance().getDouble(zoomKey());
    if (!stored) {
        return;
    }
    const double loaded = std::clamp(*stored, kMin, kMax);
    if (loaded == m_zoom) {
        return;
    }
    m_zoom = loaded;
    m_announceLoad = true;
    QTimer::singleShot(0, this, [this] {
        if (m_announceLoad) {
            m_announceLoad = false;
            Q_EMIT changed();
        }
    });
}

ZoomProvider::~ZoomProvider()
{
    dispose();
}

void ZoomProvider::dispose()
{
    if (m_listening) {
        m_listening = false;
        if (auto* app = QCoreApplication::instance()) {
            app->removeEventFilter(this);
        }
    }
}

void ZoomProvider::setZoom(double zoom)
{
    m_announceLoad = false;
    const double next = roundedZoom(zoom);
    if (next == m_zoom) {
        return;
    }
    m_zoom = next;
    Q_EMIT changed();
    PreferencesStore::instance().setDouble(zoomKey(), m_zoom);
}

bool ZoomProvider::handleKey(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || !event.modifiers().testFlag(Qt::ControlModifier)) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        zoomIn();
        return true;
    case Qt::Key_Minus:
        zoomOut();
        return true;
    case Qt::Key_0:
        reset();
        return true;
    default:
        return false;
    }
}

bool ZoomProvider::eventFilter(QObject* watched, QEvent* event)
{
    // A handled key stops here, so the window and the focused widget never see it twice.
    if (event->type() == QEvent::KeyPress) {
        return handleKey(*static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}
