#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Test classes of one area register themselves here and share one main.
class TestRegistry final {
public:
    using Factory = std::function<std::unique_ptr<QObject>()>;
    struct Entry {
        const char* name;
        Factory make;
    };

    static bool add(const char* name, Factory make);
    [[nodiscard]] static const std::vector<Entry>& entries();

    // Before the application object: the offscreen platform unless QT_QPA_PLATFORM names one,
    // and the test locations of QStandardPaths.
    static void prepareProcess();
    // Once the application object exists: runs every registered class in turn and returns the
    // exit code. "-class Name" runs one class; the remaining arguments go to QTest (for example
    // a test function name).
    [[nodiscard]] static int runAll(int argc, char** argv);
};

#define KELD_TEST(Class)                                                                           \
    static const bool kRegistered_##Class =                                                        \
        TestRegistry::add(#Class, [] { return std::unique_ptr<QObject>(new Class); })
