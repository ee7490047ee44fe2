#include "app/keld_application.h"

#include "app/error_handlers.h"
#include "config/brand_config.h"
#include "theme/ui/accessible_role.h"

#include <QEvent>

#include <exception>

KeldApplication::KeldApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(BrandConfig::appName());
    setOrganizationName(BrandConfig::appName());
    // Before the first window: the click targets of our own drawing answer with their roles.
    AccessibleRole::install();
}

bool KeldApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ErrorHandlers::reportUiError(
            QString::fromUtf8(e.what()), QStringLiteral("widgets"),
            QStringLiteral("while dispatching event %1 to %2")
                .arg(int(event ? event->type() : QEvent::None))
                .arg(receiver ? QString::fromUtf8(receiver->metaObject()->className())
                              : QStringLiteral("<none>")),
            QString());
    } catch (...) {
        ErrorHandlers::reportUiError(QStringLiteral("unknown exception"), QStringLiteral("widgets"),
                                     QStringLiteral("event dispatch"), QString());
    }
    return true;
}
