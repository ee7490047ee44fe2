#pragma once

#include "widgets/composer/composer_inputs.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class Composer;
class LiveChat;
class LiveSuggestionStrip;
class QBoxLayout;

// What the floating composer shows: a 48-high fade from the transparent to the opaque page
// background, then on the page background, 16 in from the sides and 8 from top and bottom,
// centred and at most 720 wide: the live suggestion strip of the attached chat (then 6) and the
// Composer. Presses on the fade and on the bare background go to the page underneath.
class ComposerSurface final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFadeHeight = 48;
    static constexpr double kMaxWidth = 720;
    static constexpr double kSideInset = 16;
    static constexpr double kVerticalInset = 8;
    static constexpr double kStripGap = 6;

    struct Inputs {
        // The host's part of the composer's inputs: text and staging controllers, send, the
        // conversation id and artifact panel, disclaimer, library picker, mode, capabilities,
        // mode change and AI status.
        ComposerInputs composer;
        // The attached chat, if any: its busy state, stop and follow-up chips, followed live.
        QPointer<LiveChat> chat;
        std::function<void(const QString& prompt)> onSuggestion;
    };

    explicit ComposerSurface(Inputs inputs, QWidget* parent = nullptr);

    void setInputs(Inputs inputs);

    [[nodiscard]] Composer* composer() const { return m_composer; }
    // Null without an attached chat.
    [[nodiscard]] LiveSuggestionStrip* suggestionStrip() const { return m_strip; }

    // The composer's inputs as the surface completes them: the default hint "What can I do for
    // you today?", enabled, loading, streaming and stop from the chat (false and none without
    // one), the attach button, no autofocus, padding 0, no typing or voice callback, and the
    // toggle below the bar.
    [[nodiscard]] static ComposerInputs composerInputsFor(const ComposerInputs& host,
                                                          LiveChat* chat);
    [[nodiscard]] static QString defaultHint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void rebuildStrip();
    [[nodiscard]] bool passesThrough(const QPointF& pos) const;
    // Hands a pointer event to the widget under the surface; false when there is none.
    bool forward(QEvent* event, const QPointF& pos);

    Inputs m_inputs;
    QWidget* m_content = nullptr;
    QBoxLayout* m_contentColumn = nullptr;
    Composer* m_composer = nullptr;
    LiveSuggestionStrip* m_strip = nullptr;
    QWidget* m_stripGap = nullptr;
    QPointer<LiveChat> m_stripChat;
};
