#include "widgets/mixins/screen_context_registrar.h"

#include "state/root_state_holders.h"
#include "state/router_state.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QObject>
#include <QTimer>
#include <QWidget>

ScreenContextRegistrar::ScreenContextRegistrar(QWidget* host, const RouterState& state,
                                               BuildScreenSnapshot build)
    : ScreenContextRegistrar(
          host,
          [holders = state.holders]() -> ActiveScreenContext* {
              return holders ? &holders->activeScreenContext() : nullptr;
          },
          state.path, std::move(build))
{
}

ScreenContextRegistrar::ScreenContextRegistrar(QWidget* host, Lookup lookup, const QString& path,
                                               BuildScreenSnapshot build)
    : m_host(host)
    , m_lookup(std::move(lookup))
    , m_route(pathOf(path))
    , m_receiver(std::make_unique<QObject>())
{
    // The host's operation, called without arguments each time the context asks.
    m_builder = std::make_shared<const ActiveScreenContext::Builder>(
        [build = std::move(build)]() -> std::optional<ScreenSnapshot> {
            return build ? build() : std::nullopt;
        });
    QTimer::singleShot(0, m_receiver.get(), [this] { registerNow(); });
}

ScreenContextRegistrar::~ScreenContextRegistrar()
{
    m_receiver.reset();
    if (m_context) {
        m_context->clearBuilder(m_builder);
    }
    m_phase = Phase::cleared;
}

void ScreenContextRegistrar::registerNow()
{
    if (!m_host || m_phase != Phase::notRegistered) {
        return;
    }
    ActiveScreenContext* context = m_lookup ? m_lookup() : nullptr;
    if (!context) {
        debugPrint(lcUi(),
                   QStringLiteral("[ScreenContext] no screen context for %1: nothing registered")
                       .arg(m_route));
        return;
    }
    m_context = context;
    m_context->setBuilder(m_builder, m_route);
    m_phase = Phase::registered;
}

std::optional<ScreenSnapshot> ScreenContextRegistrar::build() const
{
    return (*m_builder)();
}

QString ScreenContextRegistrar::pathOf(const QString& location)
{
    qsizetype end = location.size();
    for (const QChar mark : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = location.indexOf(mark);
        if (at >= 0 && at < end) {
            end = at;
        }
    }
    return location.left(end);
}
