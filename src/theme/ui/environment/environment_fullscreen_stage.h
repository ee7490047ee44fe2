#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class ElegantRoute;
class StyledTextLabel;
class TopBarIconButton;

// The full-screen stage of an environment: one tile centred on black over the whole window (the
// shell included), its label at the top left (white, 13, weight 600) and at the top right the
// close button "Exit full screen (Esc)". Both sit in a strip under the window's caption
// buttons. The stage takes the keyboard focus when it opens; Escape and the close button end
// its route when the route may be closed. It fades in over the page and out again.
class EnvironmentFullscreenStage final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kInset = 16;
    static constexpr double kTileInsetY = 100;
    static constexpr double kTileInsetX = 24;

    // Takes `tile` over.
    EnvironmentFullscreenStage(const QString& label, QWidget* tile, QWidget* parent = nullptr);

    // Pushes a stage for `tile` over the window around `context`; the route ends when the stage
    // closes. Null (and the tile deleted) when the window has no overlay host.
    [[nodiscard]] static ElegantRoute* open(QWidget* context, const QString& label, QWidget* tile);

    [[nodiscard]] QWidget* tile() const { return m_tile; }
    [[nodiscard]] StyledTextLabel* labelWidget() const { return m_label; }
    [[nodiscard]] TopBarIconButton* closeButton() const { return m_close; }

    // The box the tile gets in a stage of `size`: centred, as large as fits between the insets,
    // at the tile's own height for its width when it has one.
    [[nodiscard]] QRect tileRect(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    void exitFullScreen();

    QPointer<QWidget> m_tile;
    StyledTextLabel* m_label = nullptr;
    TopBarIconButton* m_close = nullptr;
};
