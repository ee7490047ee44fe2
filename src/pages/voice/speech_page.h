#pragma once

#include <QWidget>

class StyledTextLabel;

// The full-screen voice conversation page. No voice service is wired in yet, so opening it
// reports that the service could not be started.
class SpeechPage final : public QWidget {
    Q_OBJECT
public:
    explicit SpeechPage(QWidget* parent = nullptr);

    [[nodiscard]] QString statusText() const;

    // Pushes a new page over the window around `context`; it closes by Escape.
    static void open(QWidget* context);

private:
    StyledTextLabel* m_status = nullptr;
};
