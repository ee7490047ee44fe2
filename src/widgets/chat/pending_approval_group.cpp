#include "widgets/chat/pending_approval_group.h"

#include "theme/app_theme.h"
#include "widgets/chat/chat_text_label.h"

#include <QLabel>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

QString metadataText(const Message& message, const char* key)
{
    const nlohmann::ordered_json* value =
        message.metadata() ? message.metadata()->find(key) : nullptr;
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                       : QString();
}

} // namespace

PendingApprovalGroup::PendingApprovalGroup(QList<Message> members, Builder builder, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pendingApprovalGroup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    m_header = new ChatTextLabel(headerText(members), AppTheme::txtPrimary);
    m_header->setFont(AppTheme::sectionLabel.font());
    column->addWidget(m_header);
    for (const Message& member : members) {
        auto* state = new ChatTextLabel(stateText(stateOf(member)), AppTheme::txtPrimary);
        state->setFont(AppTheme::caption.font());
        column->addWidget(state);
        if (builder) {
            if (QWidget* view = builder(member, this)) {
                column->addWidget(view);
            }
        }
    }
}

PendingApprovalGroup::MemberState PendingApprovalGroup::stateOf(const Message& message)
{
    const QString status = metadataText(message, "interruptStatus").toUpper();
    if (status.isEmpty() || status == QLatin1String("PENDING")) {
        return MemberState::waiting;
    }
    const QString resolution = metadataText(message, "resolutionKind").toLower();
    if (resolution == QLatin1String("declined") || resolution == QLatin1String("rejected") ||
        resolution == QLatin1String("skipped")) {
        return MemberState::declined;
    }
    if (resolution == QLatin1String("expired") || resolution == QLatin1String("superseded")) {
        return MemberState::lapsed;
    }
    return MemberState::done;
}

QString PendingApprovalGroup::stateText(MemberState state)
{
    switch (state) {
    case MemberState::waiting:
        return QStringLiteral("Waiting");
    case MemberState::done:
        return QStringLiteral("Done");
    case MemberState::declined:
        return QStringLiteral("Declined");
    case MemberState::lapsed:
        return QStringLiteral("Lapsed");
    }
    return {};
}

QString PendingApprovalGroup::headerText(const QList<Message>& members)
{
    int waiting = 0;
    for (const Message& member : members) {
        waiting += stateOf(member) == MemberState::waiting ? 1 : 0;
    }
    if (waiting == members.size()) {
        return QString::number(members.size()) + QStringLiteral(" things waiting for you");
    }
    return QString::number(waiting) + QStringLiteral(" of ") + QString::number(members.size()) +
           QStringLiteral(" still waiting");
}

QString PendingApprovalGroup::header() const
{
    return m_header->text();
}
