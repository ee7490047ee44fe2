#pragma once

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantTextField;
class QVBoxLayout;
class StyledTextLabel;
class TextController;

// "Tell me about yourself": a free-text field of three to six lines on the caller's controller
// (which the card never releases) and a dictation button. Dictation starts the speech service;
// stopping it appends the trimmed transcript to the trimmed text with one blank between and puts
// the caret at the end. While a start or stop runs the button shows a spinner and does nothing.
// Closing the card while listening stops the service (not awaited) and drops the transcript.
class SelfDescriptionCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kStartFailed = "I couldn't reach the microphone. Try typing instead.";
    static constexpr auto kStopFailed = "I couldn't catch that. Try typing instead.";
    static constexpr auto kListening = "I'm listening. Tap the mic again when you're done.";

    // The speech service as the card uses it.
    struct Dictation {
        // Gets the microphone ready and starts listening; true when it listens.
        std::function<QCoro::Task<bool>()> start;
        // Stops listening and gives the transcript.
        std::function<QCoro::Task<QString>()> stop;
    };

    // dictation: empty parts fail as a microphone that cannot start.
    SelfDescriptionCard(TextController* controller, Dictation dictation, QWidget* parent = nullptr);
    ~SelfDescriptionCard() override;

    [[nodiscard]] bool isListening() const { return m_listening; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString>& notice() const { return m_notice; }
    [[nodiscard]] ElegantTextField* field() const { return m_field; }
    [[nodiscard]] QWidget* dictationButton() const { return m_button; }

    void toggleDictation();

    // The text after a dictation: the transcript added to the text with one blank between; the
    // text unchanged when the transcript is blank.
    [[nodiscard]] static QString appendTranscript(const QString& text, const QString& transcript);

private:
    QCoro::Task<void> start();
    QCoro::Task<void> stop();
    void refresh();

    QPointer<TextController> m_controller;
    Dictation m_dictation;
    bool m_listening = false;
    bool m_busy = false;
    std::optional<QString> m_notice;

    ElegantTextField* m_field = nullptr;
    QWidget* m_buttonHolder = nullptr;
    QWidget* m_button = nullptr;
    StyledTextLabel* m_listeningLine = nullptr;
    StyledTextLabel* m_noticeLine = nullptr;
};
