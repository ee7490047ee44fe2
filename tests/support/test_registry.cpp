#include "support/test_registry.h"

#include "services/net/session_hooks.h"
#include "state/session_state_hooks.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>

#include <cstring>

bool TestRegistry::add(const char* name, Factory make)
{
    auto& list = const_cast<std::vector<Entry>&>(entries());
    list.push_back({name, std::move(make)});
    return true;
}

const std::vector<TestRegistry::Entry>& TestRegistry::entries()
{
    static std::vector<Entry> list;
    return list;
}

void TestRegistry::prepareProcess()
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
}

int TestRegistry::runAll(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("keld-tests"));
    // The hooks the app installs at start-up, so that the client and the session service behave
    // as in the app in every test.
    installSessionHooks();
    installSessionStateHooks();

    const char* only = nullptr;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-class") == 0 && i + 1 < argc) {
            only = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }

    int failures = 0;
    int ran = 0;
    for (const auto& entry : entries()) {
        if (only && std::strcmp(only, entry.name) != 0) {
            continue;
        }
        auto test = entry.make();
        failures += QTest::qExec(test.get(), static_cast<int>(args.size()), args.data());
        ++ran;
    }
    if (ran == 0) {
        qWarning("no test class ran");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
