#pragma once

#include <QWidget>

class QScrollArea;

// The frame of the shell's 280-pixel middle columns: the sidebar background, a 1-pixel right
// border in the sidebar border colour and a vertical scroll view of one content widget, whose
// hover follows the pointer when the content scrolls under it.
class SideColumnFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidth = 280;

    explicit SideColumnFrame(QWidget* parent = nullptr);

    // The content shown now (null before the first setContent()).
    [[nodiscard]] QWidget* content() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    // Replaces the content and keeps the scroll position. The old content is deleted later:
    // the tap that led here may still be running inside it.
    void setContent(QWidget* content);
    void paintEvent(QPaintEvent* event) override;

private:
    QScrollArea* m_scroll = nullptr;
};
