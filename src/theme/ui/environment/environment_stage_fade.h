#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

// A picture that fades out over kDurationMs and then deletes itself: laid over the full-screen
// stage as it opens (the page it covers), and over the page as the stage closes (the stage it
// leaves). Takes no input and never the focus.
class EnvironmentStageFade final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;

    // Covers `rect` of `parent` with `picture`, on top of the parent's children.
    EnvironmentStageFade(QWidget* parent, QPixmap picture, const QRect& rect);

    // 1 when it starts, 0 when done.
    [[nodiscard]] double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    double m_opacity = 1;
    QVariantAnimation* m_animation = nullptr;
};
