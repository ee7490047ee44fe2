#pragma once

#include "state/supporters/edit_support_controller.h"

#include <QList>
#include <QWidget>

#include <memory>

class CleanButton;

// "Edit Support": the leader, the three support levels as one choice, "Save Changes", and the
// withdrawal after a confirmation. Pushed over the leaders page; it leaves with true after a
// save and "withdrawn" after a withdrawal (PagePopValue), with nothing by its back control.
class EditSupportPage final : public QWidget {
    Q_OBJECT
public:
    explicit EditSupportPage(std::unique_ptr<EditSupportController> controller,
                             QWidget* parent = nullptr);
    ~EditSupportPage() override;

    [[nodiscard]] EditSupportController* controller() const { return m_controller; }
    [[nodiscard]] CleanButton* saveButton() const { return m_save; }
    [[nodiscard]] CleanButton* withdrawButton() const { return m_withdraw; }
    // The three options, Sensitive, Regular and Full (Office).
    [[nodiscard]] const QList<QWidget*>& options() const { return m_options; }
    // The withdraw question and, on a yes, the withdrawal.
    QCoro::Task<void> confirmWithdraw();

private:
    void refresh();
    void leave(const QVariant& value);
    [[nodiscard]] QWidget* buildHeader();

    EditSupportController* m_controller = nullptr;
    CleanButton* m_save = nullptr;
    CleanButton* m_withdraw = nullptr;
    QList<QWidget*> m_options;
};
