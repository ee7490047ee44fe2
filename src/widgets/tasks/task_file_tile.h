#pragma once

#include "models/attachment.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

// One attachment of a task's file strip, 96 wide: a preview by kind (the picture of an image or
// video; a tinted tile with a play or pause mark for a voice note, a sheet mark for a
// spreadsheet, a file mark for anything else) above the file name on one line. A tap opens it;
// while the pointer is over the tile a round "×" in the top right corner removes it.
class TaskFileTile final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 96;
    static constexpr int kPreviewHeight = 86;

    struct Actions {
        std::function<void()> open;
        std::function<void()> remove;
    };

    // `playing`: this voice note holds the playing mark.
    TaskFileTile(const Attachment& attachment, bool playing, Actions actions,
                 QWidget* parent = nullptr);

    [[nodiscard]] const Attachment& attachment() const { return m_attachment; }
    [[nodiscard]] QAbstractButton* removeButton() const { return m_remove; }
    // The preview's mark: "play", "pause", "sheet", "file", or "media" for a picture.
    [[nodiscard]] const QString& previewMark() const { return m_mark; }
    // Tests: the tile as the pointer entering (true) or leaving it would set it.
    void setHoveredForTesting(bool hovered);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(bool hovered);

    Attachment m_attachment;
    Actions m_actions;
    QString m_mark;
    QAbstractButton* m_remove = nullptr;
};
