#include "local-service/local_service_routes.h"

#include "local-service/fixture_dates.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

using json = nlohmann::ordered_json;

// Ids of the routes that have answered, shared by the services of every host: a route may wait
// for one of another host ("after").
using AnsweredRoutes = std::set<std::string>;

const std::set<std::string> kReplyKeys = {"status",    "headers", "body",   "bodyFile",
                                          "mediaFile", "chunks",  "events", "delayMs"};
const std::set<std::string> kRouteKeys = {"method", "path",         "replies",      "id",
                                          "after",  "bodyContains", "status",       "headers",
                                          "body",   "bodyFile",     "mediaFile",    "chunks",
                                          "events", "delayMs",      "queryContains"};
const std::set<std::string> kWebSocketKeys = {"websocket", "path",      "id",
                                              "onOpen",    "onMessage", "onFirstBinary"};
const std::set<std::string> kStepKeys = {"send", "sendMedia", "close", "delayMs"};

// Where the table's files come from: the fixtures folder, and the folder of generated media
// (sample clips made at run time, never kept in the repository); the latter may be absent.
// Dates in JSON and text bodies move by `dateShift` days (see FixtureDates).
struct Sources {
    QDir fixtures;
    QString media;
    int dateShift = 0;
};

[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw std::runtime_error(where + ": " + what);
}

// Reads a file named in the routes; the name must stay inside the fixtures folder.
QByteArray readFixture(const QDir& fixtures, const QString& name)
{
    const QString root = fixtures.canonicalPath();
    const QString canonical = QFileInfo(fixtures.filePath(name)).canonicalFilePath();
    if (QDir::isAbsolutePath(name) || canonical.isEmpty() ||
        !canonical.startsWith(root + QLatin1Char('/'))) {
        throw std::runtime_error("body file outside the fixtures folder or missing: " +
                                 name.toStdString());
    }
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + canonical.toStdString());
    }
    return file.readAll();
}

void checkKeys(const json& object, const std::set<std::string>& allowed, const std::string& where)
{
    if (!object.is_object()) {
        fail(where, "not an object");
    }
    for (const auto& [key, value] : object.items()) {
        if (!allowed.contains(key)) {
            fail(where, "unknown key \"" + key + "\"");
        }
    }
    const int bodies = int(object.contains("body")) + int(object.contains("bodyFile")) +
                       int(object.contains("mediaFile")) + int(object.contains("chunks")) +
                       int(object.contains("events"));
    if (bodies > 1) {
        fail(where, "more than one of body, bodyFile, mediaFile, chunks and events");
    }
}

std::chrono::milliseconds delayOf(const json& object)
{
    return std::chrono::milliseconds(object.value("delayMs", 0));
}

// One server-sent event per entry, "data: <event>", then the end marker.
QList<FakeService::Chunk> eventChunks(const json& events, int dateShift, const std::string& where)
{
    if (!events.is_array()) {
        fail(where, "events is not a list");
    }
    QList<FakeService::Chunk> chunks;
    for (const auto& entry : events) {
        if (!entry.is_object() || !entry.contains("data") || !entry.at("data").is_object()) {
            fail(where, "an event needs a \"data\" object");
        }
        json data = entry.at("data");
        FixtureDates::shiftIn(data, dateShift);
        chunks.append(FakeService::Chunk{QByteArray("data: ") +
                                             QByteArray::fromStdString(data.dump()) + "\n\n",
                                         delayOf(entry)});
    }
    chunks.append(FakeService::Chunk{QByteArray("data: [DONE]\n\n")});
    return chunks;
}

// A generated media file by its plain name, with the type its name gives; while the media
// folder is not given or lacks the file, a 404 that says how to make it.
FakeService::Reply mediaReply(const QString& media, const QString& name, int status,
                              const std::string& where)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.'))) {
        fail(where, "mediaFile takes a plain file name");
    }
    QFile file(media.isEmpty() ? QString() : QDir(media).filePath(name));
    if (media.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return FakeService::Reply::json(
            json{{"status", "error"},
                 {"statusCode", 404},
                 {"message", "No local media file " + name.toStdString() +
                                 ": scripts/run makes the sample media with ffmpeg"}},
            404);
    }
    const QByteArray type =
        QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toLatin1();
    return FakeService::Reply::bytes(file.readAll(), status, type);
}

// The body files whose dates move: JSON and the text of streams, never a document or a picture.
bool datedFile(const QString& name)
{
    return name.endsWith(QLatin1String(".json")) || name.endsWith(QLatin1String(".txt"));
}

FakeService::Reply replyFrom(const json& object, const Sources& sources, const std::string& where)
{
    const QDir& fixtures = sources.fixtures;
    const int status = object.value("status", 200);
    FakeService::Reply reply;
    if (object.contains("events")) {
        reply =
            FakeService::Reply::stream(eventChunks(object.at("events"), sources.dateShift, where),
                                       status, "text/event-stream");
    } else if (object.contains("chunks")) {
        QList<FakeService::Chunk> chunks;
        for (const auto& chunk : object.at("chunks")) {
            chunks.append(
                FakeService::Chunk{FixtureDates::shifted(QByteArray::fromStdString(
                                                             chunk.at("text").get<std::string>()),
                                                         sources.dateShift),
                                   delayOf(chunk)});
        }
        reply = FakeService::Reply::stream(chunks, status);
    } else if (object.contains("bodyFile")) {
        const QString name = QString::fromStdString(object.at("bodyFile").get<std::string>());
        const QByteArray contentType = name.endsWith(QLatin1String(".json"))
                                           ? QByteArray("application/json")
                                           : QByteArray("text/plain; charset=utf-8");
        QByteArray bytes = readFixture(fixtures, name);
        if (datedFile(name)) {
            bytes = FixtureDates::shifted(bytes, sources.dateShift);
        }
        reply = FakeService::Reply::bytes(bytes, status, contentType);
    } else if (object.contains("mediaFile")) {
        if (!object.at("mediaFile").is_string()) {
            fail(where, "mediaFile takes a plain file name");
        }
        reply = mediaReply(sources.media,
                           QString::fromStdString(object.at("mediaFile").get<std::string>()),
                           status, where);
    } else if (object.contains("body")) {
        json body = object.at("body");
        FixtureDates::shiftIn(body, sources.dateShift);
        reply = FakeService::Reply::json(body, status);
    } else {
        reply = FakeService::Reply::empty(status);
    }
    if (object.contains("headers")) {
        for (const auto& [name, value] : object.at("headers").items()) {
            reply.withHeader(QByteArray::fromStdString(name),
                             QByteArray::fromStdString(value.get<std::string>()));
        }
    }
    reply.withDelay(delayOf(object));
    return reply;
}

QList<FakeService::Reply> repliesOf(const json& route, const Sources& sources,
                                    const std::string& where)
{
    if (!route.contains("replies")) {
        return {replyFrom(route, sources, where)};
    }
    for (const auto& key : kReplyKeys) {
        if (route.contains(key)) {
            fail(where, "\"" + key + "\" beside \"replies\": give it in each reply");
        }
    }
    const json& list = route.at("replies");
    if (!list.is_array() || list.empty()) {
        fail(where, "replies is not a non-empty list");
    }
    QList<FakeService::Reply> replies;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + " reply " + std::to_string(i + 1);
        checkKeys(list[i], kReplyKeys, at);
        replies.append(replyFrom(list[i], sources, at));
    }
    return replies;
}

QList<QByteArray> bodyPartsOf(const json& route, const std::string& where)
{
    QList<QByteArray> parts;
    if (!route.contains("bodyContains")) {
        return parts;
    }
    const json& value = route.at("bodyContains");
    const json list = value.is_array() ? value : json::array({value});
    for (const auto& part : list) {
        if (!part.is_string() || part.get<std::string>().empty()) {
            fail(where, "bodyContains takes a text or a list of texts");
        }
        parts.append(QByteArray::fromStdString(part.get<std::string>()));
    }
    return parts;
}

// The query items a request must carry, each with exactly this value.
QList<std::pair<QString, QString>> queryPartsOf(const json& route, const std::string& where)
{
    QList<std::pair<QString, QString>> parts;
    if (!route.contains("queryContains")) {
        return parts;
    }
    const json& value = route.at("queryContains");
    if (!value.is_object() || value.empty()) {
        fail(where, "queryContains takes an object of query keys and texts");
    }
    for (const auto& [key, text] : value.items()) {
        if (!text.is_string()) {
            fail(where, "queryContains takes an object of query keys and texts");
        }
        parts.append(
            {QString::fromStdString(key), QString::fromStdString(text.get<std::string>())});
    }
    return parts;
}

std::string textKey(const json& route, const char* key, const std::string& where)
{
    if (!route.contains(key)) {
        return {};
    }
    if (!route.at(key).is_string() || route.at(key).get<std::string>().empty()) {
        fail(where, std::string(key) + " is not a text");
    }
    return route.at(key).get<std::string>();
}

// One scripted answer of a WebSocket route: a JSON text frame, a generated media file as a
// binary frame (left out while the media folder lacks it), or a close; each after its delay.
struct WebSocketStep {
    std::chrono::milliseconds delay{0};
    std::optional<json> text;
    QByteArray binary;
    std::optional<std::pair<int, QString>> close;
};

QList<WebSocketStep> stepsOf(const json& steps, const Sources& sources, const std::string& where)
{
    if (!steps.is_array()) {
        fail(where, "steps are not a list");
    }
    QList<WebSocketStep> out;
    for (const json& step : steps) {
        checkKeys(step, kStepKeys, where);
        WebSocketStep parsed;
        parsed.delay = delayOf(step);
        if (step.contains("send")) {
            parsed.text = step.at("send");
            FixtureDates::shiftIn(*parsed.text, sources.dateShift);
        }
        if (step.contains("sendMedia")) {
            const QString name = QString::fromStdString(step.at("sendMedia").get<std::string>());
            const FakeService::Reply media = mediaReply(sources.media, name, 200, where);
            if (media.status == 200) {
                parsed.binary = media.body;
            }
        }
        if (step.contains("close")) {
            const json& close = step.at("close");
            parsed.close = std::pair{close.value("code", 1000),
                                     QString::fromStdString(close.value("reason", std::string()))};
        }
        out.append(std::move(parsed));
    }
    return out;
}

// Runs `steps` on `peer` in order, each after its own delay counted from the one before.
void runSteps(FakeWebSocketPeer& peer, const QList<WebSocketStep>& steps)
{
    QPointer<FakeWebSocketPeer> target(&peer);
    std::chrono::milliseconds at{0};
    for (const WebSocketStep& step : steps) {
        at += step.delay;
        QTimer::singleShot(at, &peer, [target, step] {
            if (!target || !target->isOpen()) {
                return;
            }
            if (step.text) {
                target->sendJson(*step.text);
            }
            if (!step.binary.isEmpty()) {
                target->sendBinary(step.binary);
            }
            if (step.close) {
                target->close(step.close->first, step.close->second);
            }
        });
    }
}

void addWebSocketRoute(FakeService& service, const json& route, const Sources& sources,
                       const std::string& where)
{
    checkKeys(route, kWebSocketKeys, where);
    const QString path = QString::fromStdString(route.at("path").get<std::string>());
    const QList<WebSocketStep> onOpen = route.contains("onOpen")
                                            ? stepsOf(route.at("onOpen"), sources, where)
                                            : QList<WebSocketStep>{};
    const QList<WebSocketStep> onFirstBinary =
        route.contains("onFirstBinary") ? stepsOf(route.at("onFirstBinary"), sources, where)
                                        : QList<WebSocketStep>{};
    std::map<QString, QList<WebSocketStep>> onMessage;
    if (route.contains("onMessage")) {
        if (!route.at("onMessage").is_object()) {
            fail(where, "onMessage is not an object of message types");
        }
        for (const auto& [type, steps] : route.at("onMessage").items()) {
            onMessage[QString::fromStdString(type)] = stepsOf(steps, sources, where);
        }
    }
    service.setWebSocketSubprotocols({QStringLiteral("websocket")});
    service.onWebSocket(path, [onOpen, onFirstBinary, onMessage](FakeWebSocketPeer& peer) {
        std::printf("local-service: WebSocket %s\n", qPrintable(peer.request().path));
        std::fflush(stdout);
        runSteps(peer, onOpen);
        for (const auto& [type, steps] : onMessage) {
            peer.onType(type, [steps = steps](FakeWebSocketPeer& p) { runSteps(p, steps); });
        }
        if (!onFirstBinary.isEmpty()) {
            peer.onFrame([onFirstBinary](FakeWebSocketPeer& p, const FakeWebSocketPeer::Frame& f) {
                if (f.binary && p.binaryFrameCount() == 1) {
                    runSteps(p, onFirstBinary);
                }
            });
        }
    });
}

void addRoute(FakeService& service, const json& route, const Sources& sources,
              const std::shared_ptr<AnsweredRoutes>& answered, const std::string& where)
{
    if (route.value("websocket", false)) {
        if (!route.contains("path") || !route.at("path").is_string()) {
            fail(where, "no path");
        }
        addWebSocketRoute(service, route, sources, where);
        return;
    }
    checkKeys(route, kRouteKeys, where);
    if (!route.contains("path") || !route.at("path").is_string()) {
        fail(where, "no path");
    }
    const QByteArray method =
        QByteArray::fromStdString(route.value("method", std::string("GET"))).toUpper();
    const QString path = QString::fromStdString(route.at("path").get<std::string>());
    const QList<FakeService::Reply> replies = repliesOf(route, sources, where);
    const QList<QByteArray> bodyParts = bodyPartsOf(route, where);
    const QList<std::pair<QString, QString>> queryParts = queryPartsOf(route, where);
    const std::string id = textKey(route, "id", where);
    const std::string after = textKey(route, "after", where);

    if (id.empty() && after.empty() && bodyParts.isEmpty() && queryParts.isEmpty()) {
        service.on(method, path, replies);
        return;
    }
    auto condition = [bodyParts, queryParts, after,
                      answered](const FakeService::RecordedRequest& request) {
        if (!after.empty() && !answered->contains(after)) {
            return false;
        }
        const bool queryHolds =
            std::all_of(queryParts.begin(), queryParts.end(), [&](const auto& part) {
                return request.query.hasQueryItem(part.first) &&
                       request.query.queryItemValue(part.first, QUrl::FullyDecoded) == part.second;
            });
        return queryHolds &&
               std::all_of(bodyParts.begin(), bodyParts.end(),
                           [&](const QByteArray& part) { return request.body.contains(part); });
    };
    auto calls = std::make_shared<qsizetype>(0);
    auto handler = [replies, calls, id, answered](const FakeService::RecordedRequest&) {
        if (!id.empty()) {
            answered->insert(id);
        }
        return replies.at(std::min((*calls)++, replies.size() - 1));
    };
    service.onWhen(method, path, std::move(condition), std::move(handler));
}

// Every "after" must name a route's "id", and no id may be given twice.
void checkIds(const json& routes)
{
    std::set<std::string> ids;
    std::set<std::string> awaited;
    for (const auto& [key, hostRoutes] : routes.items()) {
        for (const auto& route : hostRoutes) {
            if (route.contains("id") && !ids.insert(route.at("id").get<std::string>()).second) {
                throw std::runtime_error("route id given twice: " +
                                         route.at("id").get<std::string>());
            }
            if (route.contains("after")) {
                awaited.insert(route.at("after").get<std::string>());
            }
        }
    }
    for (const auto& name : awaited) {
        if (!ids.contains(name)) {
            throw std::runtime_error("\"after\" names no route id: " + name);
        }
    }
}

} // namespace

QString LocalServiceRoutes::tablePath(const QDir& fixtures)
{
    return fixtures.filePath(QStringLiteral("local-service/routes.json"));
}

json LocalServiceRoutes::readTable(const QDir& fixtures)
{
    const QString path = tablePath(fixtures);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    const QByteArray data = file.readAll();
    json routes;
    try {
        routes = json::parse(data.constBegin(), data.constEnd());
    } catch (const json::exception& error) {
        throw std::runtime_error(path.toStdString() + ": " + error.what());
    }
    if (!routes.is_object()) {
        throw std::runtime_error(path.toStdString() + ": not an object of hosts");
    }
    return routes;
}

json LocalServiceRoutes::bodyOf(const QDir& fixtures, const json& route)
{
    const json* reply = &route;
    if (route.contains("replies") && route.at("replies").is_array() &&
        !route.at("replies").empty()) {
        reply = &route.at("replies").front();
    }
    if (reply->contains("body")) {
        return reply->at("body");
    }
    if (!reply->contains("bodyFile") || !reply->at("bodyFile").is_string()) {
        return nullptr;
    }
    const QString name = QString::fromStdString(reply->at("bodyFile").get<std::string>());
    const QByteArray data = readFixture(fixtures, name);
    try {
        return json::parse(data.constBegin(), data.constEnd());
    } catch (const json::exception& error) {
        throw std::runtime_error(name.toStdString() + ": " + error.what());
    }
}

LocalServiceRoutes::Services LocalServiceRoutes::load(const QDir& fixtures, const QString& media,
                                                      int dateShiftDays)
{
    const Sources sources{fixtures, media, dateShiftDays};
    const QString path = tablePath(fixtures);
    const json routes = readTable(fixtures);
    for (const auto& [key, hostRoutes] : routes.items()) {
        if (std::none_of(std::begin(kHosts), std::end(kHosts),
                         [&name = key](const Host& host) { return name == host.key; })) {
            throw std::runtime_error("unknown host in routes: " + key);
        }
        if (!hostRoutes.is_array()) {
            throw std::runtime_error("routes of " + key + " are not a list");
        }
    }
    Services services;
    try {
        checkIds(routes);
        auto answered = std::make_shared<AnsweredRoutes>();
        for (const Host& host : kHosts) {
            auto service = std::make_unique<FakeService>();
            if (routes.contains(host.key)) {
                const json& hostRoutes = routes.at(host.key);
                for (std::size_t i = 0; i < hostRoutes.size(); ++i) {
                    const std::string where = std::string(host.key) + " route " +
                                              std::to_string(i + 1) + " (" +
                                              hostRoutes[i].value("path", std::string("?")) + ")";
                    addRoute(*service, hostRoutes[i], sources, answered, where);
                }
            }
            services.emplace(host.key, std::move(service));
        }
    } catch (const json::exception& error) {
        throw std::runtime_error(path.toStdString() + ": " + error.what());
    }
    return services;
}
