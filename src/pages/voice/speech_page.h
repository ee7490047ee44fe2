#pragma once

#include "state/voice/speech_page_controller.h"

#include <QWidget>

#include <functional>
#include <memory>

class Composer;
class ElegantWaveform;
class PageStates;
class QAbstractButton;
class StyledTextLabel;
class TextController;

// The full-screen voice conversation: the waveform, a status line and an instruction line that
// follow the conversation, a mute button, a close button, and the composer to type instead of
// speaking. A tap anywhere starts a conversation or interrupts the agent. The logic is the
// controller's; the page closes itself when the controller asks.
class SpeechPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<SpeechPageController> controller;
    };

    explicit SpeechPage(Environment environment, QWidget* parent = nullptr);
    ~SpeechPage() override;

    // Pushes a page with `controller` as a full sheet over the window around `context`.
    static void open(QWidget* context, std::unique_ptr<SpeechPageController> controller);
    // How the app makes a page's controller; open(context) uses it.
    static void setControllerFactory(std::function<std::unique_ptr<SpeechPageController>()> make);
    static void open(QWidget* context);

    [[nodiscard]] SpeechPageController* controller() const { return m_controller.get(); }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString instructionText() const;
    [[nodiscard]] ElegantWaveform* waveform() const { return m_waveform; }
    [[nodiscard]] QAbstractButton* muteButton() const { return m_mute; }
    [[nodiscard]] QAbstractButton* closeButton() const { return m_close; }
    [[nodiscard]] Composer* composer() const { return m_composer; }

Q_SIGNALS:
    // The page has asked to leave (its sheet pops on it).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildActive();
    void render();
    void applyComposer();

    std::unique_ptr<SpeechPageController> m_controller;
    std::unique_ptr<TextController> m_text;
    PageStates* m_states = nullptr;
    ElegantWaveform* m_waveform = nullptr;
    StyledTextLabel* m_status = nullptr;
    StyledTextLabel* m_instruction = nullptr;
    QAbstractButton* m_mute = nullptr;
    QAbstractButton* m_close = nullptr;
    Composer* m_composer = nullptr;
    bool m_lastBusy = false;
    bool m_opened = false;
};
