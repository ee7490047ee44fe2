#include "support/test_registry.h"

#include <QGuiApplication>

// The main of the areas below the interface (config, utils, models, services, repositories,
// state): a QGuiApplication, which the clipboard and the image work of the services need, on the
// offscreen platform. Nothing here links a widget.
int main(int argc, char** argv)
{
    TestRegistry::prepareProcess();
    QGuiApplication app(argc, argv);
    return TestRegistry::runAll(argc, argv);
}
