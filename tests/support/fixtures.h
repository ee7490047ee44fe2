#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// Test fixtures under the fixtures folder: $KELD_FIXTURES_DIR when set, else tests/fixtures of
// the source tree. Names are relative paths ("local-service/auth_me.json"). A missing or
// unreadable fixture aborts the run with its name: it is a fault of the test, not of the code.
class Fixtures final {
public:
    Fixtures() = delete;

    [[nodiscard]] static QString dir();
    // The absolute path of the fixture; does not check that it exists.
    [[nodiscard]] static QString path(const QString& name);
    [[nodiscard]] static QByteArray bytes(const QString& name);
    // Throws nlohmann::json::parse_error when the fixture is not JSON.
    [[nodiscard]] static nlohmann::ordered_json json(const QString& name);
};
