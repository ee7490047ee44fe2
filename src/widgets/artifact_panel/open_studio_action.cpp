#include "widgets/artifact_panel/open_studio_action.h"

#include "models/document.h"
#include "models/json_object.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/domain_services/document_service.h"
#include "state/navigation_sink.h"
#include "state/studio/manuscript_open_payload.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "utils/uri_components.h"
#include "widgets/artifact_panel/panel_action_icons.h"

#include <QHBoxLayout>

#include <nlohmann/json.hpp>

OpenStudioAction::OpenStudioAction(ArtifactPanelController* controller,
                                   std::shared_ptr<MarkdownBuffer> buffer,
                                   std::optional<QString> documentId, double iconSize,
                                   QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_documentId(std::move(documentId))
    , m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("OpenStudioAction"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    setBuffer(std::move(buffer));
}

void OpenStudioAction::setBuffer(std::shared_ptr<MarkdownBuffer> buffer)
{
    if (buffer == m_buffer && m_buffer) {
        return;
    }
    disconnect(m_bufferSub);
    m_buffer = std::move(buffer);
    m_lastResolved.reset();
    if (m_buffer) {
        m_bufferSub = connect(m_buffer.get(), &Artifact::changed, this, [this] { rebuild(); });
    }
    maybeResolve();
    rebuild();
}

bool OpenStudioAction::isShown() const
{
    return m_buffer && m_buffer->isManuscriptKnown() && m_buffer->isManuscript();
}

void OpenStudioAction::maybeResolve()
{
    if (!m_buffer || !m_documentId || m_buffer->isManuscriptKnown()) {
        return;
    }
    if (m_lastResolved == m_documentId) {
        return;
    }
    m_lastResolved = m_documentId;
    ++m_lookups;
    QPointer self(this);
    AsyncErrors::detach([](QPointer<OpenStudioAction> action,
                           std::shared_ptr<MarkdownBuffer> buffer,
                           QString id) -> QCoro::Task<void> {
        try {
            const std::optional<Document> document = co_await DocumentService().getDocumentById(id);
            if (!action) {
                co_return;
            }
            if (!buffer->isManuscriptKnown()) {
                bool manuscript = false;
                if (document && document->metadata()) {
                    const auto* value = document->metadata()->find("manuscript");
                    manuscript = value && value->is_boolean() && value->get<bool>();
                }
                buffer->markManuscript(manuscript);
            }
        } catch (const std::exception& error) {
            qCWarning(lcArtifacts, "[OpenStudioAction] manuscript-stamp resolve failed: %s",
                      error.what());
        }
    }(self, m_buffer, *m_documentId));
}

void OpenStudioAction::rebuild()
{
    if (m_button) {
        m_button->hide();
        m_button->deleteLater();
        m_button = nullptr;
    }
    if (!isShown()) {
        setVisible(false);
        return;
    }
    auto* button = new PanelIconButton(
        QStringLiteral("Open studio"), PanelActionIcons::studio, [this] { open(); }, std::nullopt,
        m_iconSize, this);
    button->setAccessibleName(QStringLiteral("Open studio"));
    m_button = button;
    layout()->addWidget(button);
    setVisible(true);
}

void OpenStudioAction::open()
{
    if (!m_documentId) {
        return;
    }
    ManuscriptOpenPayload payload;
    if (m_controller && m_controller->openRecord()) {
        payload.openArtifact = *m_controller->openRecord();
    }
    NavigationSink::instance().pushWithExtra(QStringLiteral("/documents/manuscript/") +
                                                 UriComponents::encodePathComponent(*m_documentId) +
                                                 QStringLiteral("/editor"),
                                             std::move(payload));
}
