#pragma once

#include "state/profile/tracker_form_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ElegantTextField;
class QVBoxLayout;

// Adds one source to a tracker of `type` ("news", "twitter", "youtube", "facebook", "instagram",
// "reddit"): a name, the source's address and an optional description, checked when the user
// submits and posted to the type's tracking endpoint. Closes with true after an add (its page pop
// value, PagePopValue). A type outside the six posts nothing: the form says so instead. Leaving
// with typed text asks first.
class TrackerFormPage final : public QWidget {
    Q_OBJECT
public:
    explicit TrackerFormPage(QString type, QWidget* parent = nullptr);
    // Takes the controller over; the form is of its type.
    explicit TrackerFormPage(std::unique_ptr<TrackerFormController> controller,
                             QWidget* parent = nullptr);
    ~TrackerFormPage() override;

    [[nodiscard]] const QString& type() const { return m_controller->type(); }
    [[nodiscard]] ElegantTextField* nameField() const { return m_name; }
    [[nodiscard]] ElegantTextField* urlField() const { return m_url; }
    [[nodiscard]] ElegantTextField* descriptionField() const { return m_description; }
    [[nodiscard]] bool isSubmitting() const { return m_controller->isSubmitting(); }
    [[nodiscard]] bool isDesktopLayout() const { return m_desktop; }
    [[nodiscard]] bool isFieldFocused() const { return m_fieldFocused; }
    [[nodiscard]] bool hasUnsavedChanges() const;

    // Checks the fields and posts the type's body; nothing while a submit runs.
    QCoro::Task<void> submitForm();
    // The back control's steps: nothing typed leaves at once, else the unsaved-changes question.
    QCoro::Task<void> handleBackPress();
    // Chooses the expanded or the narrow form (the page follows its window from then on).
    void setDesktopLayout(bool desktop);

Q_SIGNALS:
    // Emitted once, when the page closes or is destroyed first.
    void closed(bool added);
    // Whenever one of the three fields takes or loses the keyboard focus.
    void fieldFocusChanged(bool focused);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void refreshSubmit();
    void dismissKeyboard();
    void leave();
    void finish(bool added);
    [[nodiscard]] bool validateAll();

    std::unique_ptr<TrackerFormController> m_controller;
    ElegantTextField* m_name = nullptr;
    ElegantTextField* m_url = nullptr;
    ElegantTextField* m_description = nullptr;
    QVBoxLayout* m_formSlot = nullptr;
    QPointer<QWidget> m_form;
    QPointer<QWidget> m_submitButton;
    bool m_desktop = false;
    bool m_layoutChosen = false;
    bool m_fieldFocused = false;
    bool m_finished = false;
};
