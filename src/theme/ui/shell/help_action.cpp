#include "theme/ui/shell/help_action.h"

#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/navigation_sink.h"

HelpAction::HelpAction(std::function<void()> onPressed, QWidget* parent)
    : TopBarAssetButton(
          QStringLiteral("assets/icons/help.svg"), kIconSize, tr("Contact us"),
          [onPressed = std::move(onPressed)] {
              if (onPressed) {
                  onPressed();
                  return;
              }
              const bool signedIn = ServiceLocator::instance().authService().hasCurrentUser();
              NavigationSink::instance().go(signedIn ? QStringLiteral("/settings/contact")
                                                     : QStringLiteral("/contact"));
          },
          parent)
{
    setObjectName(QStringLiteral("HelpAction"));
}
