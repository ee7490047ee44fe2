#include "state/ai_status_row_state.h"

QString enumText(AiStatusRowState state)
{
    switch (state) {
    case AiStatusRowState::idle:
        return QStringLiteral("AiStatusRowState.idle");
    case AiStatusRowState::drafting:
        return QStringLiteral("AiStatusRowState.drafting");
    case AiStatusRowState::drafted:
        return QStringLiteral("AiStatusRowState.drafted");
    }
    return QStringLiteral("AiStatusRowState.idle");
}
