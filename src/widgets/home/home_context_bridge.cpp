#include "widgets/home/home_context_bridge.h"

#include <QVBoxLayout>

#include <stdexcept>

namespace {

std::optional<QString> leaderIdOf(const std::optional<SessionTeamMembership>& membership)
{
    return membership ? std::optional<QString>(membership->leaderId()) : std::nullopt;
}

std::optional<QString> idOf(const std::optional<Subject>& subject)
{
    return subject ? std::optional<QString>(subject->id()) : std::nullopt;
}

} // namespace

bool HomeContextBridge::Fields::hasPermission(const QString& key) const
{
    if (hasOwnWorkspace) {
        return true;
    }
    return permissions && permissions->hasPermission(key);
}

bool HomeContextBridge::Fields::updateShouldNotify(const Fields& previous) const
{
    return hasOwnWorkspace != previous.hasOwnWorkspace ||
           hasTeamMemberships != previous.hasTeamMemberships ||
           leaderIdOf(activeMembership) != leaderIdOf(previous.activeMembership) ||
           permissions != previous.permissions ||
           idOf(currentSubject) != idOf(previous.currentSubject);
}

HomeContextBridge::HomeContextBridge(Fields fields, QWidget* body, QWidget* parent)
    : QWidget(parent)
    , m_fields(std::move(fields))
    , m_body(body)
{
    setObjectName(QStringLiteral("HomeContextBridge"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_body) {
        layout->addWidget(m_body);
    }
}

HomeContextBridge::~HomeContextBridge() = default;

HomeContextBridge* HomeContextBridge::maybeOf(const QWidget* context)
{
    for (QWidget* w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* bridge = qobject_cast<HomeContextBridge*>(w)) {
            return bridge;
        }
    }
    return nullptr;
}

HomeContextBridge& HomeContextBridge::of(const QWidget* context)
{
    if (auto* bridge = maybeOf(context)) {
        return *bridge;
    }
    throw std::logic_error("HomeContextBridge.of() called with a context that does not contain a "
                           "HomeContextBridge.\nMake sure to wrap your widget tree with "
                           "HomeContextBridge.");
}

void HomeContextBridge::setFields(Fields fields)
{
    const bool notify = fields.updateShouldNotify(m_fields);
    m_fields = std::move(fields);
    if (notify) {
        Q_EMIT changed();
    }
}
