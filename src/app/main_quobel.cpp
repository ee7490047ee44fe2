#include "app/app_main.h"
#include "config/brand_config.h"

// The brand entry: the only way the program starts.
int main(int argc, char** argv)
{
    BrandConfig::initialize();
    return appMain(argc, argv);
}
