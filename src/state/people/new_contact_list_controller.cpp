#include "state/people/new_contact_list_controller.h"

#include "services/net/translate_error.h"
#include "state/people/people_rules.h"

NewContactListController::NewContactListController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
}

NewContactListController::~NewContactListController() = default;

std::optional<QStringList> NewContactListController::tagsOf(const QString& text)
{
    const QStringList tags = PeopleRules::splitTags(text);
    if (tags.isEmpty()) {
        return std::nullopt;
    }
    return tags;
}

QCoro::Task<void> NewContactListController::save(ContactListType type, QString name,
                                                 QString description, QString tags)
{
    if (m_save.isPending()) {
        co_return;
    }
    if (!m_inputs.mayManage) {
        Q_EMIT saveFailed(QStringLiteral("You don't have permission to manage contact lists."));
        co_return;
    }
    const QString trimmedName = name.trimmed();
    const QString trimmedDescription = description.trimmed();
    const std::optional<QString> describedAs =
        trimmedDescription.isEmpty() ? std::nullopt : std::optional<QString>(trimmedDescription);
    const std::optional<QStringList> tagList = tagsOf(tags);
    auto running =
        m_save.run([&] { return m_inputs.createList(type, trimmedName, describedAs, tagList); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        Q_EMIT saveFailed(friendlyErrorMessage(outcome.error()));
        co_return;
    }
    Q_EMIT saved();
}
