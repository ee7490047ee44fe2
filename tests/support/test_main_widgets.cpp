#include "support/test_registry.h"

#include <QApplication>

// The main of the areas of the interface (theme, widgets, pages, app).
int main(int argc, char** argv)
{
    TestRegistry::prepareProcess();
    QApplication app(argc, argv);
    return TestRegistry::runAll(argc, argv);
}
