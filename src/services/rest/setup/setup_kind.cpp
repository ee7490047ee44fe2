#include "services/rest/setup/setup_kind.h"

QString setupKindWire(SetupKind kind)
{
    switch (kind) {
    case SetupKind::strategy:
        return QStringLiteral("strategy");
    case SetupKind::goal:
        return QStringLiteral("goal");
    case SetupKind::mandate:
        return QStringLiteral("mandate");
    case SetupKind::routine:
        return QStringLiteral("routine");
    case SetupKind::subject:
        return QStringLiteral("subject");
    case SetupKind::playbook:
        return QStringLiteral("playbook");
    }
    return QStringLiteral("strategy");
}
