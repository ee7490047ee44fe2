#pragma once

#include "utils/multipart_field.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <optional>
#include <utility>

class ConnectivitySource;

// One request as it goes on the wire. Headers are sent as given; a multipart body gets its
// form-data content type with the boundary unless a header names one.
struct HttpOutgoing {
    QUrl url;
    QByteArray method = QByteArrayLiteral("GET");
    QList<std::pair<QByteArray, QByteArray>> headers = {};
    QByteArray body = {};
    QList<MultipartField> multipart = {};
    // GET and POST go out as such unless the method is sent as a custom verb, with the body
    // (empty or not), as the API client sends every request.
    bool customVerb = false;
    // Unset: the access's own policy.
    std::optional<QNetworkRequest::RedirectPolicy> redirects = std::nullopt;
    // Unset: the network's default (50).
    std::optional<int> maximumRedirects = std::nullopt;
    // 0: none.
    std::chrono::milliseconds transferTimeout{0};
};

// One request in flight, with the signals and reads of Qt's network reply that the program
// uses, in the same order and with the same meaning (abort() finishes it at once, inside the
// call). Owned by whoever sent it, who deletes it later; UI thread only.
class HttpReply : public QObject {
    Q_OBJECT
public:
    ~HttpReply() override = default;

    [[nodiscard]] virtual QVariant attribute(QNetworkRequest::Attribute code) const = 0;
    [[nodiscard]] virtual QVariant header(QNetworkRequest::KnownHeaders header) const = 0;
    [[nodiscard]] virtual QByteArray rawHeader(const QByteArray& name) const = 0;
    [[nodiscard]] virtual QList<QPair<QByteArray, QByteArray>> rawHeaderPairs() const = 0;
    [[nodiscard]] virtual QNetworkAccessManager::Operation operation() const = 0;
    [[nodiscard]] virtual QUrl url() const = 0;

    [[nodiscard]] virtual qint64 bytesAvailable() const = 0;
    // Up to `maxBytes` of the body into `into`; how many, or -1.
    virtual qint64 read(char* into, qint64 maxBytes) = 0;
    virtual QByteArray readAll() = 0;
    // How much of the body the reply holds before it stops reading from the network; 0: all.
    virtual void setReadBufferSize(qint64 bytes) = 0;

    [[nodiscard]] virtual bool isFinished() const = 0;
    [[nodiscard]] virtual QNetworkReply::NetworkError error() const = 0;
    [[nodiscard]] virtual QString errorString() const = 0;
    virtual void abort() = 0;

Q_SIGNALS:
    void requestSent();
    void uploadProgress(qint64 sent, qint64 total);
    void metaDataChanged();
    void readyRead();
    void downloadProgress(qint64 received, qint64 total);
    void finished();

protected:
    explicit HttpReply(QObject* parent)
        : QObject(parent)
    {
    }
};

// Sends requests, as a network access manager of Qt's does: one per client, each with its own
// connections. Made by the network module (libkeld_network, every use of Qt Network) through
// HttpAccesses, so that the program maps Qt Network only when a first request is sent. UI thread
// only, or the thread that made it.
class HttpAccess : public QObject {
    Q_OBJECT
public:
    ~HttpAccess() override = default;

    // The reply, owned by the caller; a child of this access until it is deleted.
    [[nodiscard]] virtual HttpReply* send(const HttpOutgoing& request) = 0;
    // What a request with no policy of its own does on a redirect.
    virtual void setRedirectPolicy(QNetworkRequest::RedirectPolicy policy) = 0;

Q_SIGNALS:
    // A reply of this access has finished: announced just before the reply's own finished().
    void finished(HttpReply* reply);

protected:
    explicit HttpAccess(QObject* parent)
        : QObject(parent)
    {
    }
};

// What the network module makes for HttpAccesses. Stateless; any thread.
class HttpAccessFactory {
public:
    virtual ~HttpAccessFactory() = default;

    [[nodiscard]] virtual HttpAccess* createAccess(QObject* parent) const = 0;
    // The system's own connection kinds (see SystemConnectivitySource in the module).
    [[nodiscard]] virtual ConnectivitySource* createConnectivitySource(QObject* parent) const = 0;
    // Whether `host` is an address of this machine's loopback network.
    [[nodiscard]] virtual bool isLoopbackAddress(const QString& host) const = 0;

protected:
    HttpAccessFactory() = default;
    HttpAccessFactory(const HttpAccessFactory&) = default;
    HttpAccessFactory& operator=(const HttpAccessFactory&) = default;
};

#define KELD_HTTP_ACCESS_FACTORY_IID "app.keld.HttpAccessFactory/1.0"
Q_DECLARE_INTERFACE(HttpAccessFactory, KELD_HTTP_ACCESS_FACTORY_IID)

// Loads the network module on the first request, from where the other modules are looked for
// (see PluginModule). The application object must exist.
class HttpAccesses final {
public:
    HttpAccesses() = delete;

    // A new access owned by `parent`; null when the module cannot be loaded.
    [[nodiscard]] static HttpAccess* create(QObject* parent);
    // Null when the module cannot be loaded.
    [[nodiscard]] static ConnectivitySource* createConnectivitySource(QObject* parent);
    // False when the module cannot be loaded.
    [[nodiscard]] static bool isLoopbackAddress(const QString& host);
    // Why the module could not be loaded; empty while it loads or has not been asked for.
    [[nodiscard]] static QString errorText();
};

// An access made on its first use (which loads the network module), for a client that keeps one
// for as long as it lives. A child of `parent` when one is given, else kept for the run.
class LazyHttpAccess final {
public:
    explicit LazyHttpAccess(
        QObject* parent = nullptr,
        std::optional<QNetworkRequest::RedirectPolicy> redirects = std::nullopt);

    // Throws, with HttpAccesses::errorText(), when the module cannot be loaded.
    [[nodiscard]] HttpAccess& get();

private:
    QObject* m_parent;
    std::optional<QNetworkRequest::RedirectPolicy> m_redirects;
    QPointer<HttpAccess> m_access;
};
