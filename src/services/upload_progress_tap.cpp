#include "services/upload_progress_tap.h"

#include <QChildEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

UploadProgressTap& UploadProgressTap::instance()
{
    static UploadProgressTap tap;
    return tap;
}

QByteArray UploadProgressTap::watch(QNetworkAccessManager& network, Report report)
{
    // Installing again moves the filter to the front; it stays one filter.
    network.installEventFilter(this);
    const QByteArray reference = "upload-" + QByteArray::number(++m_next);
    m_reports.insert(reference, std::move(report));
    return reference;
}

void UploadProgressTap::unwatch(const QByteArray& reference)
{
    m_reports.remove(reference);
}

bool UploadProgressTap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && !m_reports.isEmpty()) {
        // The reply announces itself from inside its own construction; it is read once the
        // event loop runs again, which is before any of its progress reaches this thread.
        QPointer<QObject> child(static_cast<QChildEvent*>(event)->child());
        QMetaObject::invokeMethod(
            this,
            [this, child] {
                if (auto* reply = qobject_cast<QNetworkReply*>(child.data())) {
                    attach(reply);
                }
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void UploadProgressTap::attach(QNetworkReply* reply)
{
    const QByteArray reference = reply->request().rawHeader(kHeader);
    if (reference.isEmpty() || !m_reports.contains(reference)) {
        return;
    }
    connect(reply, &QNetworkReply::uploadProgress, this, [this, reference](qint64 sent,
                                                                          qint64 total) {
        const auto it = m_reports.constFind(reference);
        if (it != m_reports.constEnd() && *it) {
            (*it)(sent, total);
        }
    });
}
