#pragma once

#include "state/studio/manuscript_open_payload.h"
#include "state/studio/studio_workspace_controller.h"
#include "theme/ui/elegant_popup_handle.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ArtifactPanelController;
class ArtifactPanelEditorHold;
class FloatingComposerSession;
class ManuscriptEditorSession;
class MarkdownBuffer;
class QVBoxLayout;
class StudioScaffold;

namespace StudioWorkspaceParts {
class AskDock;
}

// The full-screen workspace of one markdown document or manuscript over the artifact panel's
// buffer. It adopts the document the panel already shows when the opener hands it over, else
// opens it by its file id (after asking about unsaved changes of whatever the panel holds). It
// follows the panel: when the panel's buffer is replaced (another document, discarded edits) the
// workspace moves to the new buffer or says it is gone. When it opened the document itself, it
// closes the panel's document on leaving, unless something else replaced it meanwhile. Its
// controller (one over `panel` when none is handed over) holds whether the document is opening,
// failed or open, and makes the workspace's reads.
class StudioWorkspacePage final : public QWidget {
    Q_OBJECT
public:
    StudioWorkspacePage(QString fileId, ManuscriptOpenPayload payload,
                        ArtifactPanelController* panel = nullptr,
                        FloatingComposerSession* composer = nullptr,
                        std::unique_ptr<StudioWorkspaceController> controller = nullptr,
                        QWidget* parent = nullptr);
    ~StudioWorkspacePage() override;

    [[nodiscard]] const QString& fileId() const { return m_fileId; }
    [[nodiscard]] const ManuscriptOpenPayload& payload() const { return m_payload; }
    // The session over the open markdown buffer; null while none is open.
    [[nodiscard]] ManuscriptEditorSession* session() const { return m_session.get(); }
    [[nodiscard]] bool isLoading() const { return m_controller->isOpening(); }
    [[nodiscard]] const std::optional<QString>& errorText() const
    {
        return m_controller->errorText();
    }
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] bool isManuscript() const { return m_manuscript; }
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] bool openedHere() const { return m_openedHere; }
    [[nodiscard]] StudioScaffold* scaffold() const;
    // True while the Ask dock is shown.
    [[nodiscard]] bool hasAskDock() const;
    // The Ask dock's send: the trimmed text with the buffer's fingerprint of now.
    QCoro::Task<void> sendAsk(QString text);

    void setEditing(bool editing);
    // Copies the buffer's current text and says "Copied".
    void copySource();
    QCoro::Task<void> reload();

private:
    QCoro::Task<void> bootstrap();
    QCoro::Task<bool> guardAgainstClobberingDirtyDoc();
    QCoro::Task<void> coldStart();
    void finishBootstrap();
    QCoro::Task<void> checkManuscriptStamp(QString backendId);
    void onPanelChanged();
    void resyncSession();
    void rebuild();
    [[nodiscard]] QWidget* buildFrame();
    [[nodiscard]] QList<QWidget*> buildHeaderActions();
    [[nodiscard]] std::shared_ptr<MarkdownBuffer> sessionBuffer() const;
    [[nodiscard]] std::optional<QString> backendId() const;
    [[nodiscard]] std::optional<QString> conversationId() const;
    void toggleDownloadMenu(QWidget* anchor);
    void openMoreMenu(QWidget* anchor);
    QCoro::Task<void> exportAs(int target);
    QCoro::Task<void> saveAsNew();
    void closePage();

    QString m_fileId;
    ManuscriptOpenPayload m_payload;
    QPointer<ArtifactPanelController> m_panel;
    // The editor covers the page it was opened from (ArtifactPanelController::holdForEditor()).
    std::unique_ptr<ArtifactPanelEditorHold> m_panelHold;
    QPointer<FloatingComposerSession> m_composer;
    std::unique_ptr<StudioWorkspaceController> m_controller;
    std::unique_ptr<ManuscriptEditorSession> m_session;
    bool m_editing = true;
    QString m_title = QStringLiteral("Document");
    bool m_manuscript = false;
    bool m_openedHere = false;
    bool m_following = false;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_shown;
    QPointer<StudioScaffold> m_scaffold;
    QPointer<StudioWorkspaceParts::AskDock> m_dock;
    ElegantPopupHandle m_downloadMenu;
    ElegantPopupHandle m_moreMenu;
};
