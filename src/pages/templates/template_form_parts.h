#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>

class ElegantTextField;
class PrimaryButton;
class ScreenFrame;
class TemplateFormController;
class QVBoxLayout;

// A labelled box that shows the chosen entry of a short list and opens it as a menu: the form's
// language and category pickers. Locked, it takes no input, shows its value in a quieter colour
// (with the tooltip given) and no chevron. The value shown is the label of the entry whose value
// equals the chosen one exactly, else the chosen value itself.
class TemplateDropdownField final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString label;
        // (value, label) in menu order.
        QList<std::pair<QString, QString>> entries;
        QString value;
        bool locked = false;
        QString lockedTooltip;
        QString helper;
        std::function<void(const QString& value)> onChanged;
    };

    explicit TemplateDropdownField(Params params, QWidget* parent = nullptr);

    [[nodiscard]] const QString& value() const { return m_params.value; }
    void setValue(const QString& value);
    void setHelper(const QString& helper);
    [[nodiscard]] bool isLocked() const { return m_params.locked; }
    [[nodiscard]] QString shownText() const;
    // Opens the menu (what a click or Enter does); nothing while locked.
    void openMenu();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Params m_params;
};

// The pieces the template forms share: their frame, section cards, fields and submit button.
namespace TemplateFormParts {

// A section card: the title (with an optional action at its end), an optional line under it,
// then the widgets given.
[[nodiscard]] QWidget* section(const QString& title, const QString& line, QList<QWidget*> widgets,
                               QWidget* action = nullptr);
[[nodiscard]] ElegantTextField* field(const QString& label, const QString& hint,
                                      const QString& helper = {}, int minLines = 1,
                                      int maxLines = 1);
// A text action ("Add a blank", "Add a question") with a leading plus.
[[nodiscard]] QWidget* textAction(const QString& text, std::function<void()> onPressed);
// The submit button at the end of the form: its label, or a spinner and disabled while busy.
[[nodiscard]] PrimaryButton* submitButton(const QString& label, bool busy,
                                          std::function<void()> onPressed);
// Puts a new submitButton() at the end of `slot` in place of `submit`, which is hidden at once and
// deleted later.
void placeSubmit(QPointer<PrimaryButton>& submit, QVBoxLayout* slot, const QString& label,
                 bool busy, std::function<void()> onPressed);
// Builds the form's frame into `page` (which has no layout yet): the title bar with the back
// control over the scrolling, centred column, taken over.
ScreenFrame* frame(QWidget* page, const QString& title, QWidget* column);
// A column for the sections, 16 apart.
[[nodiscard]] QVBoxLayout* column(QWidget* owner);

// "Add a blank": the next blank over the field's selection, at its caret, or at the end; the
// caret then stands after it.
void insertBlank(ElegantTextField* field);

// Leaves the page's stack, telling the list it opened from that something was saved.
void closeSaved(QWidget* page);

// Has `page` follow the saving of `controller`: its feedback as a success or error toast, and
// leaving with closeSaved() once saved.
void followSaving(QWidget* page, TemplateFormController* controller);

// Validates every field (each shows its own message); true when all are valid.
[[nodiscard]] bool validateAll(const QList<ElegantTextField*>& fields);

} // namespace TemplateFormParts
