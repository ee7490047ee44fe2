#pragma once

#include "models/document.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <qcorotask.h>

#include <functional>

// The list of the documents page: the first page of 20 of the library's documents in the chosen
// formats. Of overlapping loads only the newest applies, so a quick change of the format
// selection never leaves an older list; the older ones still run to their end (aborting one on
// the shared connection could fail the newer one). A failed read is an empty list
// (DocumentService never raises). UI thread only.
//
// Lifetime: owned by the page. Destroying it aborts every load still running; their callers are
// told they were dropped and nothing changes after.
class DocumentsListController final : public QObject {
    Q_OBJECT
public:
    // Reads the first page of the documents in `formats` (none: every format).
    using Fetch = std::function<QCoro::Task<QList<Document>>(QStringList formats)>;

    // `fetch` defaults to DocumentService::getAvailableDocuments.
    explicit DocumentsListController(Fetch fetch = {}, QObject* parent = nullptr);

    // Loads the list anew; true once it applied (the list changed and changed() was announced),
    // false when a newer load or the controller's end dropped it.
    [[nodiscard]] QCoro::Task<bool> reload(QStringList formats);

    // The newest load is running.
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const QList<Document>& documents() const { return m_documents; }

Q_SIGNALS:
    void changed();

private:
    Fetch m_fetch;
    // The formats of the load starting.
    QStringList m_formats;
    QList<Document> m_documents;
    bool m_loading = false;
    // Raised by every load: an answer to an older one is not applied.
    quint64 m_newest = 0;
    RequestScope m_loads;
};
