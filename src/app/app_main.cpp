#include "app/app_main.h"

#include "app/app_startup.h"
#include "app/keld_application.h"
#include "utils/async_errors.h"

int appMain(int argc, char** argv)
{
    KeldApplication app(argc, argv);
    AppStartup startup;
    AsyncErrors::detach(startup.run());
    return KeldApplication::exec();
}
