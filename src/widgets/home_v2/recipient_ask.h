#pragma once

#include "models/widget_action_queue.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CleanButton;
class ElegantTextField;
class StyledTextLabel;
class TextActionButton;

// Asks for a recipient's missing phone number or e-mail address: the sentence, up to three
// suggestion chips that carry the needed value (each confirmed before it is used), a field
// checked as the user types, "Not now" and "Save". The entry survives setBusy() and
// setErrorText(), so a host keeps one instance while it saves.
class RecipientAsk final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        // "phone" or "email".
        QString missing;
        // Blank: "this contact".
        QString recipientName;
        QList<RecipientSuggestion> suggestions;
        bool busy = false;
        QString errorText;
        // The trimmed entry as phone or e-mail; adoptedFrom is a suggestion's source.
        std::function<void(std::optional<QString> phone, std::optional<QString> email,
                           std::optional<QString> adoptedFrom)>
            onSave;
        std::function<void()> onCancel;
    };

    explicit RecipientAsk(Inputs inputs, QWidget* parent = nullptr);

    void setBusy(bool busy);
    void setErrorText(const QString& text);
    [[nodiscard]] const QString& missing() const { return m_inputs.missing; }
    [[nodiscard]] ElegantTextField* field() const { return m_field; }
    [[nodiscard]] bool isEntryValid() const;

    // "Found in your contacts", "Found in your records" or "Suggested match".
    [[nodiscard]] static QString sourceText(const QString& source);

private:
    void refresh();
    void useSuggestion(const RecipientSuggestion& suggestion);
    void save();
    [[nodiscard]] bool isPhone() const { return m_inputs.missing == QLatin1String("phone"); }
    [[nodiscard]] QString displayName() const;

    Inputs m_inputs;
    ElegantTextField* m_field = nullptr;
    StyledTextLabel* m_error = nullptr;
    QList<QPointer<TextActionButton>> m_chips;
    CleanButton* m_save = nullptr;
    TextActionButton* m_cancel = nullptr;
};
