#pragma once

#include "local-service/record_collection.h"
#include "support/fake_service.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The routes of the local store on the API's fake service. A pattern is a path whose ":name"
// segments match any one segment ("/tasks/:id/status"); the segment is handed over decoded. The
// store's routes are looked at before every route of the table, so a request the store takes
// never reaches the fixtures, and one it does not take (another path, or one its `accepts`
// refuses) goes on to them.
class StoreRouter final {
public:
    using Json = nlohmann::ordered_json;

    struct Call {
        const FakeService::RecordedRequest& request;
        std::map<std::string, QString> params;

        // A path parameter as text, decoded.
        [[nodiscard]] std::string param(const std::string& name) const;
        // A query value, decoded; empty when absent.
        [[nodiscard]] QString query(const QString& key) const;
        // The body parsed as JSON; {} for no body or one that is not JSON.
        [[nodiscard]] Json body() const;
    };
    using Handler = std::function<FakeService::Reply(const Call&)>;
    using Accepts = std::function<bool(const Call&)>;
    using RecordHandler = std::function<FakeService::Reply(const Call&, Json& record)>;

    void on(const QByteArray& method, const QString& pattern, Handler handler,
            Accepts accepts = {});
    // A route of the one record of `records` that the pattern's ":id" names. It takes the ids the
    // collection holds, and those it removed during the run (404, "<what> not found"); any other
    // id goes on to the table. The collection must outlive the router.
    void onRecord(const QByteArray& method, const QString& pattern, RecordCollection& records,
                  const std::string& what, RecordHandler handler);
    // Adds one route per method to `service`; the router must outlive it.
    void install(FakeService& service);

    // {"status": "success", "data": data}.
    [[nodiscard]] static FakeService::Reply success(Json data);
    // {"status": "success"}.
    [[nodiscard]] static FakeService::Reply done();
    // 404 {"status": "error", "statusCode": 404, "message": what + " not found"}.
    [[nodiscard]] static FakeService::Reply notFound(const std::string& what);

private:
    struct Route {
        QByteArray method;
        std::vector<QString> segments;
        Handler handler;
        Accepts accepts;
    };

    // The route that takes the request, with its parameters; null for none.
    [[nodiscard]] const Route* match(const FakeService::RecordedRequest& request,
                                     std::map<std::string, QString>& params) const;

    std::vector<Route> m_routes;
};
