#pragma once

#include "models/attachment.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_icons.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

// The attachments of a user bubble. One image shows as the picture itself (rounded, at most
// 200 × 200); one other file as a document row (icon, name, size); several as 80 × 80 tiles
// that wrap from the trailing edge, 8 apart. A click on any of them opens its attachment.
class MessageAttachmentsView final : public QWidget {
    Q_OBJECT
public:
    // Where opened attachments go.
    struct Host {
        QPointer<ArtifactPanelController> panel;
        // Recorded as the conversation an attachment was opened from.
        std::optional<QString> hostConversationId;
    };

    enum class OpenRoute {
        // No address, or one the platform may not be handed.
        none,
        panel,
        external,
    };

    static constexpr int kTileSize = 80;
    static constexpr int kTileGap = 8;
    static constexpr int kMaxImageSide = 200;

    MessageAttachmentsView(QList<Attachment> attachments, Host host, QWidget* parent = nullptr);

    [[nodiscard]] const QList<Attachment>& attachments() const { return m_attachments; }
    // One view per attachment, in order.
    [[nodiscard]] const QList<QWidget*>& itemViews() const { return m_items; }

    // The colour and glyph of a file: by its type, and for documents by the lower-cased
    // extension (pdf, doc/docx, xls/xlsx, ppt/pptx; anything else the muted text colour).
    [[nodiscard]] static QColor documentColor(const QWidget* context, const Attachment& attachment);
    [[nodiscard]] static AppIcon documentIcon(const Attachment& attachment);

    // Opens an attachment: in the artifact panel when the layout is expanded (840 px and wider)
    // and the file name names a known format, else in the system's default application, which
    // is only ever handed http(s) addresses. Never throws; the panel's own open runs detached
    // and reports its failure in a toast while `context` is still shown.
    static OpenRoute openAttachment(QWidget* context, const Attachment& attachment,
                                    const Host& host);

    // Only the tile grid wraps; one attachment keeps the height of its view.
    [[nodiscard]] bool hasHeightForWidth() const override { return tiled(); }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] bool tiled() const { return m_attachments.size() > 1; }
    void placeTiles(int width);

    QList<Attachment> m_attachments;
    Host m_host;
    QList<QWidget*> m_items;
};
