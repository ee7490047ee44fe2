#include "app/app_main.h"

#include "app/app_startup.h"
#include "app/keld_application.h"
#include "config/brand_config.h"
#include "pages/voice/speech_page.h"
#include "services/web_authenticator.h"
#include "utils/async_errors.h"
#include "widgets/auth/embedded_web_authenticator.h"
#include "widgets/calendar_event_card.h"

#include <memory>

int appMain(int argc, char** argv)
{
    // The web engine accepts scheme registrations only before the application object exists.
    EmbeddedWebAuthenticator::registerCallbackScheme(BrandConfig::callbackUrlScheme());
    KeldApplication app(argc, argv);
    WebAuthenticator::setInstance(std::make_unique<EmbeddedWebAuthenticator>());
    CalendarEventCard::setDefaultAction(&SpeechPage::open);
    AppStartup startup;
    AsyncErrors::detach(startup.run());
    return KeldApplication::exec();
}
