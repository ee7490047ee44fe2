#include "pages/studio/studio_workspace_page.h"

#include "pages/placeholder/placeholder_page.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/studio/manuscript_editor_session.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

StudioWorkspacePage::StudioWorkspacePage(QString fileId, ManuscriptOpenPayload payload,
                                         ArtifactPanelController* panel, QWidget* parent)
    : QWidget(parent)
    , m_fileId(std::move(fileId))
    , m_payload(std::move(payload))
    , m_panel(panel)
{
    setObjectName(u"StudioWorkspacePage"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* placeholder =
        new PlaceholderPage(u"StudioWorkspacePage"_s, u"/documents/manuscript/:fileId/editor"_s,
                            {{u"fileId"_s, m_fileId}, {u"projectId"_s, m_payload.projectId}}, this);
    placeholder->setIcon(AppIcons::fileText);
    layout->addWidget(placeholder);
    if (m_panel) {
        connect(m_panel, &ArtifactPanelController::changed, this,
                &StudioWorkspacePage::followOpenBuffer);
        followOpenBuffer();
    }
}

StudioWorkspacePage::~StudioWorkspacePage()
{
    if (m_session) {
        m_session->dispose();
    }
}

void StudioWorkspacePage::followOpenBuffer()
{
    std::shared_ptr<MarkdownBuffer> buffer;
    if (m_panel && m_panel->openRecord()) {
        buffer = std::dynamic_pointer_cast<MarkdownBuffer>(m_panel->openRecord()->buffer);
    }
    if (m_session && m_session->buffer() == buffer) {
        return;
    }
    if (m_session) {
        m_session->dispose();
        m_session.reset();
    }
    if (buffer) {
        m_session = std::make_unique<ManuscriptEditorSession>(buffer, m_panel);
    }
}
