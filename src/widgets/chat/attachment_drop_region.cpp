#include "widgets/chat/attachment_drop_region.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/attachment_intake.h"
#include "state/attachment_staging_controller.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/chat/attachment_drop_overlay.h"
#include "widgets/chat/duplicate_upload_prompt.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

namespace {

bool carriesLocalFiles(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls()) {
        return false;
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            return true;
        }
    }
    return false;
}

} // namespace

AttachmentDropRegion::AttachmentDropRegion(QWidget* child, AttachmentStagingController* staging,
                                           bool enabled, AttachmentIntake::Upload upload,
                                           QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_staging(staging)
    , m_upload(std::move(upload))
    , m_enabled(enabled)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child);
    }
    m_overlay = new AttachmentDropOverlay(this);
    m_overlay->hide();
    setAcceptDrops(enabled);
}

QString AttachmentDropRegion::skippedFoldersTitle(int count)
{
    return count == 1
               ? QStringLiteral("Skipped a folder")
               : QStringLiteral("Skipped ") + QString::number(count) + QStringLiteral(" folders");
}

void AttachmentDropRegion::setEnabledForDrops(bool enabled)
{
    m_enabled = enabled;
    setAcceptDrops(enabled);
    if (!enabled) {
        setDragging(false);
    }
}

void AttachmentDropRegion::setArtifactPanel(ArtifactPanelController* panel)
{
    m_panel = panel;
}

void AttachmentDropRegion::setDragging(bool dragging)
{
    m_dragging = dragging;
    m_overlay->setGeometry(rect());
    m_overlay->setVisible(dragging);
    if (dragging) {
        m_overlay->raise();
    }
}

void AttachmentDropRegion::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void AttachmentDropRegion::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_enabled || !carriesLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDragging(true);
}

void AttachmentDropRegion::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_enabled && carriesLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void AttachmentDropRegion::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setDragging(false);
}

void AttachmentDropRegion::dropEvent(QDropEvent* event)
{
    setDragging(false);
    if (!m_enabled) {
        event->ignore();
        return;
    }
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
    AsyncErrors::detach(handleDroppedPaths(paths));
}

QCoro::Task<void> AttachmentDropRegion::handleDroppedPaths(QStringList paths)
{
    setDragging(false);
    QList<AttachmentIntake::File> files;
    int folders = 0;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            ++folders;
        } else {
            files.append({path});
        }
    }
    if (folders > 0) {
        showWarning(this, skippedFoldersTitle(folders),
                    QStringLiteral("Drop individual files instead."));
    }
    if (files.isEmpty() || !m_staging) {
        co_return;
    }
    QPointer<AttachmentDropRegion> self(this);
    AttachmentIntake::Callbacks callbacks;
    callbacks.onDuplicate = [self](const Attachment& attachment) {
        if (self) {
            AsyncErrors::detach(showDuplicateUploadPrompt(self, attachment, self->m_staging.data(),
                                                          self->m_panel.data()));
        }
    };
    callbacks.onError = [self](const QString& message) {
        if (self) {
            showError(self, message);
        }
    };
    callbacks.onWarning = [self](const QString& title, const QString& message) {
        if (self) {
            showWarning(self, title, message);
        }
    };
    co_await AttachmentIntake::addFiles(std::move(files), QStringLiteral("AttachmentDropRegion"),
                                        std::move(callbacks), m_staging.data(), m_upload);
}
