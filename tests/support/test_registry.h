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
};

#define KELD_TEST(Class)                                                                          \
    static const bool kRegistered_##Class =                                                     \
        TestRegistry::add(#Class, [] { return std::unique_ptr<QObject>(new Class); })
