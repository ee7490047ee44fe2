#pragma once

#include "services/studio/manuscript_open_payload.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ArtifactPanelController;
class ManuscriptEditorSession;

// The studio workspace of one markdown document or manuscript, opened by its file id with
// what the opener already knows (the project it belongs to). While the panel's open artifact
// is a markdown buffer the page holds a ManuscriptEditorSession over it, made anew when the
// open buffer changes (the old one disposed first) and disposed with the page. Until the studio
// editors arrive it shows what it was opened with.
class StudioWorkspacePage final : public QWidget {
    Q_OBJECT
public:
    StudioWorkspacePage(QString fileId, ManuscriptOpenPayload payload,
                        ArtifactPanelController* panel = nullptr, QWidget* parent = nullptr);
    ~StudioWorkspacePage() override;

    [[nodiscard]] const QString& fileId() const { return m_fileId; }
    [[nodiscard]] const ManuscriptOpenPayload& payload() const { return m_payload; }
    // The session over the open markdown buffer; null while none is open.
    [[nodiscard]] ManuscriptEditorSession* session() const { return m_session.get(); }

private:
    void followOpenBuffer();

    QString m_fileId;
    ManuscriptOpenPayload m_payload;
    QPointer<ArtifactPanelController> m_panel;
    std::unique_ptr<ManuscriptEditorSession> m_session;
};
