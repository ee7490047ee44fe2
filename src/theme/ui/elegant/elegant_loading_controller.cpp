#include "theme/ui/elegant/elegant_loading_controller.h"

#include "theme/keld_palette.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QTimer>

namespace {
constexpr double kLoaderSize = 22;
constexpr double kLoaderStroke = 2;
constexpr QRgb kLoaderColor = KeldPalette::terracotta500;
constexpr int kLoaderPeriodMs = 1200;
constexpr int kLoaderGap = 16;
} // namespace

ElegantLoadingController::ElegantLoadingController(QWidget* context, QString message,
                                                   QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_message(std::move(message))
{
}

ElegantLoadingController::~ElegantLoadingController()
{
    // A notice must not outlive its controller: nothing would close it.
    if (m_route) {
        m_route->pop();
    }
}

QCoro::Task<void> ElegantLoadingController::show()
{
    if (m_showing || m_disposed) {
        co_return;
    }
    auto* surface = new ElegantDialogSurface(nullptr, ElegantDialogSurface::kLoadingMaxWidth);
    ElegantRoute::Options options;
    options.dismissible = false;
    ElegantRoute* route = ElegantRoute::open(m_context, surface, options);
    if (!route) {
        co_return;
    }
    m_showing = true;
    m_route = route;
    const QPointer<ElegantLoadingController> self(this);
    // Built like a route's first frame: after the current turn, so that a task that ends at once
    // is closed through the pending dismissal before anything shows.
    QTimer::singleShot(0, route, [self] {
        if (self) {
            self->build();
        }
    });
    co_await route->result();
    if (!self) {
        co_return;
    }
    m_showing = false;
    m_route = nullptr;
    m_dialog = nullptr;
    Q_EMIT closed();
}

void ElegantLoadingController::build()
{
    auto* surface = m_route ? qobject_cast<ElegantDialogSurface*>(m_route->surface()) : nullptr;
    if (!surface || m_route->isFinished()) {
        return;
    }
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("loadingRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kLoaderGap);
    auto* loader = new CircularLoader(kLoaderSize, kLoaderStroke, QColor::fromRgba(kLoaderColor),
                                      kLoaderPeriodMs);
    loader->setObjectName(QStringLiteral("loadingSpinner"));
    layout->addWidget(loader, 0, Qt::AlignVCenter);
    StyledTextLabel* text = ElegantDialogSurface::makeMessage(m_message);
    text->setAccessibleName(m_message);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    connect(this, &ElegantLoadingController::messageChanged, text, [text](const QString& m) {
        text->setText(m);
        text->setAccessibleName(m);
    });
    surface->setContent(row);
    m_dialog = row;
    if (m_dismissPending) {
        m_dismissPending = false;
        const QPointer<ElegantRoute> route = m_route;
        QTimer::singleShot(0, route, [route] {
            if (route) {
                route->pop();
            }
        });
    }
}

void ElegantLoadingController::dismiss()
{
    if (!m_showing) {
        return;
    }
    if (!m_dialog) {
        m_dismissPending = true;
        return;
    }
    if (m_route && !m_route->isFinished()) {
        m_route->pop();
    }
}

void ElegantLoadingController::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    disconnect(this, &ElegantLoadingController::messageChanged, nullptr, nullptr);
}

void ElegantLoadingController::setMessage(const QString& message)
{
    if (m_disposed || message == m_message) {
        return;
    }
    m_message = message;
    Q_EMIT messageChanged(m_message);
}

namespace ElegantLoading {

ElegantLoadingController* begin(QWidget* context, const QString& message)
{
    auto* controller = new ElegantLoadingController(context, message);
    // Started, not awaited: the notice runs beside the task.
    auto running = controller->show();
    return controller;
}

void end(ElegantLoadingController* controller)
{
    controller->dismiss();
    controller->dispose();
    // A pending dismissal is carried out when the dialog is built on the next turn: the
    // controller stays until its notice has closed.
    if (controller->isShowing()) {
        QObject::connect(controller, &ElegantLoadingController::closed, controller,
                         &QObject::deleteLater);
    } else {
        controller->deleteLater();
    }
}

} // namespace ElegantLoading

QWidget* ElegantLoadingController::dialog() const
{
    return m_dialog;
}
