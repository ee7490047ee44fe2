#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Holds a detail under a header and opens or closes it: the height grows from 0 (anchored at the
// top left, the detail clipped) while the detail fades in, both ease-out over `durationMs`.
// Closed, it takes no space and is hidden.
class ExpandableReveal final : public QWidget {
    Q_OBJECT
public:
    explicit ExpandableReveal(int durationMs, QWidget* parent = nullptr);

    // Takes ownership; replaces (and deletes) the previous content.
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const { return m_content; }
    void setOpen(bool open, bool animate = true);
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] bool isAnimating() const;
    // 0 closed, 1 open; between while it moves.
    [[nodiscard]] double progress() const { return m_progress; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] int contentHeight(int width) const;
    void applyProgress(double progress);
    void placeContent();

    QPointer<QWidget> m_content;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QVariantAnimation* m_animation;
    double m_progress = 0;
    bool m_open = false;
};
