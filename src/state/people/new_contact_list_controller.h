#pragma once

#include "models/contact_list.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The state of the new-list form: one save at a time (the pending save is the busy flag, which
// also holds back the leave dialog's "Save"). The name and the description travel trimmed, the
// description and the tags only when given.
//
// Lifetime: owned by the page. Destroying it cancels the save in flight; nothing is announced
// after. UI thread only.
class NewContactListController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        std::function<QCoro::Task<ContactList>(ContactListType type, QString name,
                                               std::optional<QString> description,
                                               std::optional<QStringList> tags)>
            createList;
        // Inside a team workspace: whether the member may create lists.
        bool mayManage = true;
    };

    explicit NewContactListController(Inputs inputs, QObject* parent = nullptr);
    ~NewContactListController() override;

    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    [[nodiscard]] bool mayManage() const { return m_inputs.mayManage; }

    // Nothing while a save runs. Announces saved() or saveFailed().
    QCoro::Task<void> save(ContactListType type, QString name, QString description, QString tags);

    // The tags of the field: none when the trimmed text is empty, else its pieces.
    [[nodiscard]] static std::optional<QStringList> tagsOf(const QString& text);

Q_SIGNALS:
    void changed();
    void saved();
    void saveFailed(const QString& message);

private:
    Inputs m_inputs;
    PendingRequest m_save;
};
