#include "services/net/qtnetwork/qt_http_access.h"

#include <QHttpMultiPart>
#include <QNetworkReply>

QtHttpReply::QtHttpReply(QNetworkReply* reply, QObject* parent)
    : HttpReply(parent)
    , m_reply(reply)
{
    connect(reply, &QNetworkReply::requestSent, this, &HttpReply::requestSent);
    connect(reply, &QNetworkReply::uploadProgress, this, &HttpReply::uploadProgress);
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpReply::metaDataChanged);
    connect(reply, &QNetworkReply::readyRead, this, &HttpReply::readyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpReply::downloadProgress);
    connect(reply, &QNetworkReply::finished, this, [this] {
        Q_EMIT aboutToFinish();
        Q_EMIT finished();
    });
}

QtHttpReply::~QtHttpReply()
{
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        delete m_reply.data();
    }
}

QVariant QtHttpReply::attribute(QNetworkRequest::Attribute code) const
{
    return m_reply ? m_reply->attribute(code) : QVariant();
}

QVariant QtHttpReply::header(QNetworkRequest::KnownHeaders header) const
{
    return m_reply ? m_reply->header(header) : QVariant();
}

QByteArray QtHttpReply::rawHeader(const QByteArray& name) const
{
    return m_reply ? m_reply->rawHeader(name) : QByteArray();
}

QList<QPair<QByteArray, QByteArray>> QtHttpReply::rawHeaderPairs() const
{
    return m_reply ? m_reply->rawHeaderPairs() : QList<QPair<QByteArray, QByteArray>>();
}

QNetworkAccessManager::Operation QtHttpReply::operation() const
{
    return m_reply ? m_reply->operation() : QNetworkAccessManager::UnknownOperation;
}

QUrl QtHttpReply::url() const
{
    return m_reply ? m_reply->url() : QUrl();
}

qint64 QtHttpReply::bytesAvailable() const
{
    return m_reply ? m_reply->bytesAvailable() : 0;
}

qint64 QtHttpReply::read(char* into, qint64 maxBytes)
{
    return m_reply ? m_reply->read(into, maxBytes) : -1;
}

QByteArray QtHttpReply::readAll()
{
    return m_reply ? m_reply->readAll() : QByteArray();
}

void QtHttpReply::setReadBufferSize(qint64 bytes)
{
    if (m_reply) {
        m_reply->setReadBufferSize(bytes);
    }
}

bool QtHttpReply::isFinished() const
{
    return !m_reply || m_reply->isFinished();
}

QNetworkReply::NetworkError QtHttpReply::error() const
{
    return m_reply ? m_reply->error() : QNetworkReply::OperationCanceledError;
}

QString QtHttpReply::errorString() const
{
    return m_reply ? m_reply->errorString() : QStringLiteral("Operation canceled");
}

void QtHttpReply::abort()
{
    if (m_reply) {
        m_reply->abort();
    }
}

namespace {

// A form-data body of `fields`, owned by the caller until it is handed to the reply.
QHttpMultiPart* formData(const QList<MultipartField>& fields)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& field : fields) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=\"" + field.name + '"';
        if (!field.fileName.isEmpty()) {
            // A quote or line break would end the header early: escaped as browsers do.
            QByteArray fileName = field.fileName.toUtf8();
            fileName.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
            disposition += "; filename=\"" + fileName + '"';
        }
        part.setRawHeader("Content-Disposition", disposition);
        if (!field.contentType.isEmpty()) {
            part.setRawHeader("Content-Type", field.contentType);
        }
        part.setBody(field.data);
        multipart->append(part);
    }
    return multipart;
}

} // namespace

QtHttpAccess::QtHttpAccess(QObject* parent)
    : HttpAccess(parent)
{
}

QtHttpAccess::~QtHttpAccess() = default;

HttpReply* QtHttpAccess::send(const HttpOutgoing& request)
{
    QNetworkRequest wire(request.url);
    for (const auto& [name, value] : request.headers) {
        wire.setRawHeader(name, value);
    }
    if (request.redirects) {
        wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, int(*request.redirects));
    }
    if (request.maximumRedirects) {
        wire.setMaximumRedirectsAllowed(*request.maximumRedirects);
    }
    if (request.transferTimeout.count() > 0) {
        wire.setTransferTimeout(int(request.transferTimeout.count()));
    }
    QNetworkReply* raw = nullptr;
    if (!request.multipart.isEmpty()) {
        QHttpMultiPart* body = formData(request.multipart);
        raw = m_network.sendCustomRequest(wire, request.method, body);
        body->setParent(raw);
    } else if (!request.customVerb && request.method == "GET") {
        raw = m_network.get(wire);
    } else if (!request.customVerb && request.method == "POST") {
        raw = m_network.post(wire, request.body);
    } else {
        raw = m_network.sendCustomRequest(wire, request.method, request.body);
    }
    auto* reply = new QtHttpReply(raw, this);
    connect(reply, &QtHttpReply::aboutToFinish, this, [this, reply] { Q_EMIT finished(reply); });
    return reply;
}

void QtHttpAccess::setRedirectPolicy(QNetworkRequest::RedirectPolicy policy)
{
    m_network.setRedirectPolicy(policy);
}
