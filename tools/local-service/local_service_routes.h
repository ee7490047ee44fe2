#pragma once

#include "support/fake_service.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>

// The routes of <fixtures>/local-service/routes.json, one fake service per host, scripted the way
// the local-service program serves them (the format is described in
// tests/fixtures/local-service/README.md). Tests load the same table to check it.
class LocalServiceRoutes final {
public:
    struct Host {
        const char* key;
        quint16 port;
    };

    // The same ports as the local environment of the app.
    static constexpr Host kHosts[] = {{"api", 9999}, {"auth", 9998}, {"ai", 9996}, {"sm", 9997}};

    using Services = std::map<std::string, std::unique_ptr<FakeService>>;

    LocalServiceRoutes() = delete;

    // One scripted service per host key, not yet listening. Throws std::runtime_error naming
    // what is wrong: an unreadable or malformed table, an unknown host, a route without a path,
    // a body file missing or outside the fixtures folder. Media files ("mediaFile") are read from
    // `media`, the folder of generated sample media; a route whose file is not there answers 404.
    // The dates of JSON and text bodies move by `dateShiftDays` (FixtureDates); tests leave them.
    [[nodiscard]] static Services load(const QDir& fixtures, const QString& media = {},
                                       int dateShiftDays = 0);
    // The table as written: an object of hosts, each a list of routes. Throws as load().
    [[nodiscard]] static nlohmann::ordered_json readTable(const QDir& fixtures);
    // The JSON body of a route (or of its first reply): "body", or the "bodyFile" parsed; null
    // for any other reply. Throws as load() for a body file that is missing or not JSON.
    [[nodiscard]] static nlohmann::ordered_json bodyOf(const QDir& fixtures,
                                                       const nlohmann::ordered_json& route);
    // The path of the table inside the fixtures folder.
    [[nodiscard]] static QString tablePath(const QDir& fixtures);
};
