#include "models/hitl_draft.h"

#include <nlohmann/json.hpp>

bool HitlDraft::isEmpty() const
{
    const bool noNote = !note || note->trimmed().isEmpty();
    const bool noEdits = !editedPayload || !editedPayload->is_array() || editedPayload->empty();
    return noNote && noEdits;
}
