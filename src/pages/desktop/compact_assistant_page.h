#pragma once

#include "state/chat/compact_assistant_controller.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <memory>

class Composer;
class PageStates;
class QAbstractButton;
class QScrollArea;
class TextController;

// The page of the compact window at "/compact": a top strip that drags the window (monogram,
// the screen-awareness chip, "Expand to full window", "Close"), the latest exchange of the chat
// and the composer. The chat is picked by the controller once the page has been shown; a send
// keeps the text in the field unless the chat took the turn.
class CompactAssistantPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kStripHeight = 36;
    static constexpr double kMonogramSize = 18;
    static constexpr double kStripButtonSize = 28;
    static constexpr double kStripIconSize = 15;
    static constexpr double kBubbleMaxWidth = 320;
    static constexpr double kBubbleRadius = 6;
    static constexpr double kBubbleGap = 8;
    static constexpr double kComposerInset = 12;

    struct Environment {
        std::unique_ptr<CompactAssistantController> controller;
    };

    explicit CompactAssistantPage(Environment environment, QWidget* parent = nullptr);
    ~CompactAssistantPage() override;

    [[nodiscard]] CompactAssistantController* controller() const { return m_controller.get(); }
    [[nodiscard]] QWidget* topStrip() const { return m_strip; }
    [[nodiscard]] QAbstractButton* expandButton() const { return m_expand; }
    [[nodiscard]] QAbstractButton* closeButton() const { return m_close; }
    [[nodiscard]] Composer* composer() const { return m_composer; }
    [[nodiscard]] TextController* textController() const { return m_text.get(); }
    [[nodiscard]] PageStates* transcript() const { return m_states; }
    // The texts of the bubbles shown, oldest first, each with "user: " or "assistant: " before
    // it.
    [[nodiscard]] QStringList shownBubbles() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QWidget* buildStrip();
    [[nodiscard]] QWidget* buildTranscript();
    void render();
    void applyComposer();
    void handleSend(const QString& text, const QList<Attachment>& attachments);
    // A free-standing task: the page may close while the chat decides.
    static QCoro::Task<void> sendAndRestore(QPointer<CompactAssistantPage> page, QString text,
                                            QList<Attachment> attachments);
    // Puts a text the chat did not take back into the field, before what was typed since.
    void restoreText(const QString& text);

    std::unique_ptr<CompactAssistantController> m_controller;
    std::unique_ptr<TextController> m_text;
    QWidget* m_strip = nullptr;
    QAbstractButton* m_expand = nullptr;
    QAbstractButton* m_close = nullptr;
    PageStates* m_states = nullptr;
    // Made with the content phase; gone while another phase is shown.
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_bubbleColumn;
    QList<QWidget*> m_rows;
    Composer* m_composer = nullptr;
    QList<CompactAssistantController::Bubble> m_shown;
    bool m_lastSending = false;
    bool m_lastStreaming = false;
};
