#pragma once

#include "models/json_object.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class MentionsDossierService;

// Today's mentions of the user: one read of the live dossier, again on every load(). A failed
// read keeps the data of an earlier one and reports its error's text. Without a service every
// read fails with "No mentions service.". UI thread only.
//
// Lifetime: owned by its page. Destroying it aborts the read in flight; nothing is announced
// after.
class MentionsCurrentController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    explicit MentionsCurrentController(std::shared_ptr<MentionsDossierService> service,
                                       QObject* parent = nullptr);
    ~MentionsCurrentController() override;

    // Reads the mentions; a newer load drops the answer of an older one. Never throws.
    QCoro::Task<void> load();

    // Loading until a first read has ended, and while any read runs.
    [[nodiscard]] Phase phase() const;
    [[nodiscard]] bool isLoading() const { return m_load.isPending(); }
    // The text of the last read's failure; none after a read that ended well, or while reading.
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<JsonObject>& data() const { return m_data; }

Q_SIGNALS:
    // The phase, the error or the data changed.
    void changed();

private:
    std::shared_ptr<MentionsDossierService> m_service;
    std::optional<QString> m_error;
    std::optional<JsonObject> m_data;
    // Last, so that it is destroyed first: a read still running is told it was dropped.
    PendingRequest m_load;
};
