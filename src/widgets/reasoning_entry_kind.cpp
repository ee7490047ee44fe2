#include "widgets/reasoning_entry_kind.h"

QString enumText(EntryKind kind)
{
    switch (kind) {
    case EntryKind::reasoning:
        return QStringLiteral("_EntryKind.reasoning");
    case EntryKind::soloStep:
        return QStringLiteral("_EntryKind.soloStep");
    case EntryKind::batch:
        return QStringLiteral("_EntryKind.batch");
    }
    return {};
}
