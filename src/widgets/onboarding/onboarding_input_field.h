#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantTextField;
class IndeterminateSpinner;
class PrimaryButton;
class TextController;

// A labelled text box with its own "Continue" button. The button is enabled while the trimmed
// text is not empty, the field is not busy and the caller allows submission; pressing it hands
// the trimmed text to onSubmit. Enter does not submit. While busy the box refuses input and a
// spinner stands in for the button.
class OnboardingInputField final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString label;
        std::optional<QString> hint;
        std::optional<QString> caption;
        int maxLines = 3;
        bool busy = false;
        QString submitLabel = QStringLiteral("Continue");
        std::function<void(const QString& text)> onSubmit;
        std::optional<QString> initialText;
        // Shown under the box; taken over. May be null.
        QWidget* extraContent = nullptr;
        bool maySubmit = true;
    };

    explicit OnboardingInputField(Params params, QWidget* parent = nullptr);

    void setBusy(bool busy);
    // The caller's own condition for submitting, as maySubmit.
    void setMaySubmit(bool maySubmit);
    [[nodiscard]] bool hasText() const { return m_hasText; }
    [[nodiscard]] TextController* text() const { return m_text; }
    [[nodiscard]] PrimaryButton* submitButton() const { return m_submit; }
    [[nodiscard]] ElegantTextField* field() const { return m_field; }

private:
    void refresh();
    void handleSubmit();

    Params m_params;
    TextController* m_text = nullptr;
    bool m_hasText = false;
    ElegantTextField* m_field = nullptr;
    PrimaryButton* m_submit = nullptr;
    IndeterminateSpinner* m_spinner = nullptr;
};
