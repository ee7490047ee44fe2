#pragma once

#include "state/people/contact_picker_controller.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ElegantSheetScrollLink;
class PageSearchField;
class PrimaryButton;
class QListView;
class QStackedLayout;
class StyledTextLabel;
class TextController;

// The rows of the add-members sheet: one per loaded contact (ticked or not), then a spinner
// row while a further page loads.
class ContactPickModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { subtitleRole = Qt::UserRole + 1, tickedRole, spinnerRole };

    explicit ContactPickModel(ContactPickerController* controller, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    // Takes the controller's contacts: appended rows are inserted, anything else resets.
    void sync();

private:
    ContactPickerController* m_controller;
    int m_contacts = 0;
    bool m_spinner = false;
};

// Paints a pick row: the tick box, the name in bold and the subtitle.
class ContactPickDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
};

// The "Add members" sheet of a contact list: the user's contacts 25 at a time, the next page
// from 80 % of the scroll, a search, and the contacts ticked. "Add (N)" closes with the ticked
// ids in ticking order, "Cancel" with none; dismissing it answers nothing.
class AddMembersSheet final : public QWidget {
    Q_OBJECT
public:
    AddMembersSheet(std::unique_ptr<ContactPickerController> controller,
                    ElegantSheetScrollLink* scroll, QWidget* parent = nullptr);
    ~AddMembersSheet() override;

    [[nodiscard]] ContactPickerController* controller() const { return m_controller.get(); }
    [[nodiscard]] QListView* list() const { return m_list; }
    [[nodiscard]] PrimaryButton* addButton() const { return m_add; }
    // Ticks or unticks the row.
    void toggleRow(int row);

    // Opens the sheet over `context` (85 % of the height, dragged between 50 and 95 %): the
    // ids chosen, an empty list for "Cancel", nothing when dismissed.
    static QCoro::Task<std::optional<QStringList>>
    ask(QWidget* context, std::unique_ptr<ContactPickerController> controller);

private:
    void refresh();
    void close(const QStringList& ids);

    std::unique_ptr<ContactPickerController> m_controller;
    std::unique_ptr<TextController> m_searchText;
    ContactPickModel* m_model = nullptr;
    QListView* m_list = nullptr;
    QStackedLayout* m_area = nullptr;
    StyledTextLabel* m_message = nullptr;
    QWidget* m_spinner = nullptr;
    PrimaryButton* m_add = nullptr;
};
