#pragma once

#include "state/widget_settings_patch.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class PrimaryButton;
class QPlainTextEdit;
class StyledTextLabel;
class TextActionButton;

// Tunes one dashboard card instance: what its agent watches for, how it should help, and
// whether it keeps watching its subject (the subject can only be cleared here). Save sends only
// the settings that changed (WidgetSettingsPatch) and closes the sheet or dialog around it on
// success; a failure keeps it open with the edits and an inline error. The outcome of a save
// always reaches the user: "Saved." as a toast, and when the sheet was closed while saving, a
// failure as an error toast in place of the inline text.
class WidgetSettingsSheet final : public QWidget {
    Q_OBJECT
public:
    struct Subject {
        QString id;
        QString name;
    };
    struct Params {
        QString widgetInstanceId;
        std::optional<QString> synthesisFocus = {};
        std::optional<QString> actionPolicy = {};
        std::optional<Subject> subject = {};
    };

    static constexpr int kMaxLength = 500;
    static constexpr double kDialogMaxWidth = 520;

    explicit WidgetSettingsSheet(Params params, QWidget* parent = nullptr);
    ~WidgetSettingsSheet() override;

    // A dialog (barrier black at 0.32, at most 520 wide, 20 × 24 from the window's edges,
    // scrolling when taller than the window); returns when it closes.
    static QCoro::Task<void> showOnDesktop(QWidget* context, Params params);
    // A raw sheet padded 12 (plus the on-screen keyboard at the bottom), scrolling.
    static QCoro::Task<void> showOnMobile(QWidget* context, Params params);

    // The values as edited now (texts as typed, the current subject's id).
    [[nodiscard]] WidgetSettingsValues editedValues() const;
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] std::optional<QString> errorText() const { return m_error; }

    // For tests and pictures.
    [[nodiscard]] QPlainTextEdit* focusEditor() const { return m_focus; }
    [[nodiscard]] QPlainTextEdit* policyEditor() const { return m_policy; }
    [[nodiscard]] QString subjectText() const;
    // Null without a subject.
    [[nodiscard]] QWidget* clearSubjectButton() const;
    [[nodiscard]] QString counterText(QPlainTextEdit* editor) const;
    [[nodiscard]] TextActionButton* cancelButton() const { return m_cancel; }
    [[nodiscard]] PrimaryButton* saveButton() const { return m_save; }

    // What Save does; a second call while saving does nothing.
    void save();
    void clearSubject();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class SubjectField;
    class TextArea;

    QCoro::Task<void> onSave();
    void closeSheet();
    void refresh();
    void restyle();

    Params m_params;
    std::optional<Subject> m_subject;
    bool m_saving = false;
    std::optional<QString> m_error;

    SubjectField* m_subjectField = nullptr;
    TextArea* m_focusArea = nullptr;
    TextArea* m_policyArea = nullptr;
    QPlainTextEdit* m_focus = nullptr;
    QPlainTextEdit* m_policy = nullptr;
    QWidget* m_errorBox = nullptr;
    StyledTextLabel* m_errorLabel = nullptr;
    TextActionButton* m_cancel = nullptr;
    PrimaryButton* m_save = nullptr;
    QWidget* m_spinner = nullptr;
};
