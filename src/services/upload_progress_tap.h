#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Hands the send progress of one request of the shared HTTP client to whoever started it. The
// client does not report progress itself, so the request carries a reference header and the
// tap watches the replies that the client's network access creates for the one with that
// reference. UI thread only.
class UploadProgressTap final : public QObject {
    Q_OBJECT
public:
    using Report = std::function<void(qint64 sent, qint64 total)>;

    static constexpr char kHeader[] = "X-Upload-Ref";

    [[nodiscard]] static UploadProgressTap& instance();

    // Starts watching `network` for a request carrying the returned reference.
    [[nodiscard]] QByteArray watch(QNetworkAccessManager& network, Report report);
    // Stops the reports of `reference` (after the request has finished).
    void unwatch(const QByteArray& reference);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UploadProgressTap() = default;
    void attach(QNetworkReply* reply);

    QHash<QByteArray, Report> m_reports;
    quint64 m_next = 0;
};
