#pragma once

#include "utils/timestamp.h"

// Where a conversation's history was cut: the creation time of the message at which it was cut.
// Local messages created at or after it are gone on the service.
struct TruncateResult final {
    Timestamp boundaryCreatedAt;
};
