#include "state/studio/studio_workspace_controller.h"

#include "models/document.h"
#include "services/net/logged_call.h"
#include "services/net/translate_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

bool stampOf(const std::optional<Document>& record)
{
    if (!record || !record->metadata()) {
        return false;
    }
    const nlohmann::ordered_json* value = record->metadata()->find("manuscript");
    return value && value->is_boolean() && value->get<bool>();
}

} // namespace

const QString StudioWorkspaceController::kStillProcessing =
    u"This document is still processing. Try again in a moment."_s;

StudioWorkspaceController::StudioWorkspaceController(ArtifactPanelController* panel,
                                                     DocumentService documents, QObject* parent)
    : QObject(parent)
    , m_panel(panel)
    , m_documents(documents)
{
}

StudioWorkspaceController::~StudioWorkspaceController() = default;

void StudioWorkspaceController::setPhase(Phase phase, std::optional<QString> error)
{
    m_phase = phase;
    m_error = std::move(error);
    Q_EMIT changed();
}

void StudioWorkspaceController::restart()
{
    setPhase(Phase::opening, std::nullopt);
}

void StudioWorkspaceController::fail(const QString& text)
{
    setPhase(Phase::failed, text);
}

void StudioWorkspaceController::markOpen()
{
    setPhase(Phase::open, std::nullopt);
}

QCoro::Task<std::optional<StudioWorkspaceController::Opened>>
StudioWorkspaceController::openByFileId(QString fileId)
{
    QPointer<ArtifactPanelController> panel = m_panel;
    if (!panel) {
        co_return std::nullopt;
    }
    panel->beginLoading(u"Document"_s);
    auto reading =
        m_open.run([documents = m_documents, fileId] { return documents.getDocumentById(fileId); });
    const RequestOutcome<std::optional<Document>> outcome = co_await std::move(reading);
    if (outcome.dropped() || !panel) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        fail(friendlyErrorMessage(outcome.error(), u"open this document"_s));
        co_return std::nullopt;
    }
    const std::optional<Document>& record = outcome.value();
    if (!record || !record->documentUrl() || record->documentUrl()->isEmpty()) {
        panel->cancelLoading(kStillProcessing);
        fail(kStillProcessing);
        co_return std::nullopt;
    }
    const QString id = record->id().isEmpty() ? fileId : record->id();
    Opened opened{record->fileName(), stampOf(record)};
    ArtifactOpenOptions options;
    options.backendArtifactId = id;
    if (record->canSave()) {
        options.saveUrl = u"/documents/"_s + id + u"/content"_s;
    }
    options.contentHash = record->contentHash();
    // The panel's load is its own: it is not aborted when the workspace closes.
    QPointer<StudioWorkspaceController> self(this);
    auto loading = settle([panel, url = *record->documentUrl(), title = opened.title, options] {
        return panel->openFromUrl(url, title, DocumentFormat::markdown, options);
    });
    const Settled<void> loaded = co_await std::move(loading);
    if (!self || !panel) {
        co_return std::nullopt;
    }
    if (loaded.failure) {
        fail(friendlyErrorMessage(loaded.failure, u"open this document"_s));
        co_return std::nullopt;
    }
    if (panel->openRecord()) {
        if (auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(panel->openRecord()->buffer)) {
            buffer->markManuscript(opened.manuscript);
        }
    }
    co_return opened;
}

QCoro::Task<std::optional<bool>> StudioWorkspaceController::readManuscriptStamp(QString backendId)
{
    auto reading = m_reads.run(
        [documents = m_documents, backendId] { return documents.getDocumentById(backendId); });
    const RequestOutcome<std::optional<Document>> outcome = co_await std::move(reading);
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        consolePrint(lcArtifacts(), u"[StudioWorkspace] manuscript-stamp check failed: "_s +
                                        RestCall::plainText(outcome.error()));
        co_return std::nullopt;
    }
    co_return stampOf(outcome.value());
}
