#pragma once

#include <QWidget>

// What the drop region shows while files are dragged over it: a box 16 in from its edges in the
// page colour at 88 % with a 2-pixel accent border (radius 16), and centred in it an upload
// badge, "Drop files to attach" and "Up to 10 files, 25MB each". Lets every pointer event
// through.
class AttachmentDropOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentDropOverlay(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
