#pragma once

#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

// The add of one source to a tracker of `type`: one post at a time to the type's tracking
// endpoint (the pending post is the busy flag), its outcome announced for the form. A type outside
// the six posts nothing.
//
// Lifetime: owned by its form. Destroying it aborts the post still running; nothing is announced
// after. UI thread only.
class TrackerFormController final : public QObject {
    Q_OBJECT
public:
    explicit TrackerFormController(QString type, QObject* parent = nullptr);
    ~TrackerFormController() override;

    [[nodiscard]] const QString& type() const { return m_type; }
    [[nodiscard]] bool isSubmitting() const { return m_post.isPending(); }
    // The type has a tracking endpoint.
    [[nodiscard]] bool canPost() const;

    // Nothing while a post runs; for a type outside the six, refused() and nothing sent.
    QCoro::Task<void> submit(QString name, QString url, QString description);

Q_SIGNALS:
    // Whenever a post starts or ends.
    void changed();
    void added();
    void addFailed();
    void refused();

private:
    QString m_type;
    PendingRequest m_post;
};
