#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QWidget>

class PrimaryButton;
class QLineEdit;

// The inline card of an "api-key-paste" beat: the key typed or pasted into a masked field (a
// toggle reveals it), saved trimmed as {"apiKey": key}. The key lives only in the field; the
// card never logs it, and the field is emptied once it has been handed over.
class ApiKeyPasteCard final : public QWidget {
    Q_OBJECT
public:
    ApiKeyPasteCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                    QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* field() const { return m_field; }
    [[nodiscard]] bool isRevealed() const { return m_revealed; }
    [[nodiscard]] PrimaryButton* saveButton() const { return m_save; }
    [[nodiscard]] QString heading() const { return m_heading; }
    [[nodiscard]] QString placeholder() const { return m_placeholder; }

    void toggleReveal();
    void paste();
    void save();

private:
    void refresh();

    SubstepCommit m_onCommit;
    QString m_heading;
    QString m_rationale;
    QString m_placeholder;
    bool m_revealed = false;
    QLineEdit* m_field = nullptr;
    QWidget* m_reveal = nullptr;
    PrimaryButton* m_save = nullptr;
};
