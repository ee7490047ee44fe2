#pragma once

#include "utils/http_access.h"

#include <QNetworkAccessManager>
#include <QPointer>

class QNetworkReply;

// A reply of Qt's network access behind HttpReply: every signal passed on as it comes, every
// read handed to it. Deleting it deletes Qt's reply (aborting it if it still runs).
class QtHttpReply final : public HttpReply {
    Q_OBJECT
public:
    QtHttpReply(QNetworkReply* reply, QObject* parent);
    ~QtHttpReply() override;

    [[nodiscard]] QVariant attribute(QNetworkRequest::Attribute code) const override;
    [[nodiscard]] QVariant header(QNetworkRequest::KnownHeaders header) const override;
    [[nodiscard]] QByteArray rawHeader(const QByteArray& name) const override;
    [[nodiscard]] QList<QPair<QByteArray, QByteArray>> rawHeaderPairs() const override;
    [[nodiscard]] QNetworkAccessManager::Operation operation() const override;
    [[nodiscard]] QUrl url() const override;
    [[nodiscard]] qint64 bytesAvailable() const override;
    qint64 read(char* into, qint64 maxBytes) override;
    QByteArray readAll() override;
    void setReadBufferSize(qint64 bytes) override;
    [[nodiscard]] bool isFinished() const override;
    [[nodiscard]] QNetworkReply::NetworkError error() const override;
    [[nodiscard]] QString errorString() const override;
    void abort() override;

Q_SIGNALS:
    // Qt's reply has finished; the access announces it before finished().
    void aboutToFinish();

private:
    // Null once the access below it is gone: the reply then reads as cancelled.
    QPointer<QNetworkReply> m_reply;
};

// Qt's network access manager behind HttpAccess.
class QtHttpAccess final : public HttpAccess {
    Q_OBJECT
public:
    explicit QtHttpAccess(QObject* parent);
    ~QtHttpAccess() override;

    [[nodiscard]] HttpReply* send(const HttpOutgoing& request) override;
    void setRedirectPolicy(QNetworkRequest::RedirectPolicy policy) override;

private:
    QNetworkAccessManager m_network;
};
