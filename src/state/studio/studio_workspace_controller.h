#pragma once

#include "services/net/request_scope.h"
#include "state/domain_services/document_service.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <optional>

class ArtifactPanelController;

// The studio workspace's state of its document: opening, failed with the text it shows, or open;
// and the workspace's reads of the document's record. A cold open by file id reads the record,
// then has the artifact panel open the document's file; a reload replaces the open in flight.
// UI thread only.
//
// Lifetime: owned by the workspace page. Destroying it aborts the record read in flight, and
// the caller is told nothing was opened; the panel's own load of the file, once started, runs to
// its end (the panel outlives the workspace).
class StudioWorkspaceController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { opening, failed, open };

    // What a cold open found out about the document it opened.
    struct Opened {
        QString title;
        bool manuscript = false;
    };

    static const QString kStillProcessing;

    explicit StudioWorkspaceController(ArtifactPanelController* panel,
                                       DocumentService documents = {}, QObject* parent = nullptr);
    ~StudioWorkspaceController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isOpening() const { return m_phase == Phase::opening; }
    // Set while failed.
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }

    // Back to opening, as a reload starts.
    void restart();
    // Failed with `text`.
    void fail(const QString& text);
    // The document is shown.
    void markOpen();

    // Opens `fileId` into the panel, marked a manuscript when its record says so. Answers what
    // was opened; none when the open failed (the phase says why) or the answer is no longer
    // wanted (the controller or the panel went, or a newer open started).
    [[nodiscard]] QCoro::Task<std::optional<Opened>> openByFileId(QString fileId);
    // Whether the record of `backendId` says it is a manuscript; none when it cannot be read,
    // or when the controller went meanwhile.
    [[nodiscard]] QCoro::Task<std::optional<bool>> readManuscriptStamp(QString backendId);

Q_SIGNALS:
    // The phase or the error text was set.
    void changed();

private:
    void setPhase(Phase phase, std::optional<QString> error);

    QPointer<ArtifactPanelController> m_panel;
    DocumentService m_documents;
    Phase m_phase = Phase::opening;
    std::optional<QString> m_error;
    // The record read of a cold open: newest wins.
    PendingRequest m_open;
    RequestScope m_reads;
};
