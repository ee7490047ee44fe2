#pragma once

#include "models/attachment.h"
#include "theme/ui/design_button.h"
#include "widgets/chat/spin_clock.h"

#include <QImage>

#include <functional>

class AttachmentTileRemoveButton;

// One staged attachment above a chat input bar's field, with a remove button at its top right
// corner. The compact look (the desktop bar, 56 square) shows an image's picture or any other
// file's extension, a red alert over a failed upload, a neutral mark over a duplicate and a
// progress ring while an image uploads. The large look (the home-style bar, 72 square) frames
// the tile in a border that tells the state, shows the picture or a file-type icon over the
// extension, veils an upload with a progress ring and marks a failure ("Failed") or a duplicate
// ("On file") with a badge. Tapping a duplicate's tile runs `onTap`.
class AttachmentTile final : public DesignButton {
    Q_OBJECT
public:
    enum class Look { compact, large };

    AttachmentTile(Look look, Attachment attachment, std::function<void()> onRemove,
                   std::function<void()> onTap, QWidget* parent = nullptr);

    // The same record in a newer state; the picture is read again only when the path changed.
    void setAttachment(Attachment attachment);
    [[nodiscard]] const Attachment& attachment() const { return m_attachment; }
    [[nodiscard]] AttachmentTileRemoveButton* removeButton() const { return m_remove; }
    // Whether the tile shows the file's picture (an image whose file could be read).
    [[nodiscard]] bool showsPicture() const { return !m_picture.isNull(); }
    // The capitals written on the tile; empty when it shows a picture.
    [[nodiscard]] QString label() const;

    // The text after the last "." of `fileName` in capitals; the whole name without a dot.
    [[nodiscard]] static QString extensionLabel(const QString& fileName);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void applyMetrics() override;
    void timerEvent(QTimerEvent* event) override;

private:
    void loadPicture();
    void syncState();
    [[nodiscard]] bool isImage() const;
    [[nodiscard]] double tileSize() const;
    void paintRing(QPainter& painter, const QRectF& box, std::optional<double> fraction) const;

    Look m_look;
    Attachment m_attachment;
    std::function<void()> m_onTap;
    AttachmentTileRemoveButton* m_remove = nullptr;
    QImage m_picture;
    QString m_pictureFor;
    SpinClock m_spin;
};
