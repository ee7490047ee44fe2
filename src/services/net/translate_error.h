#pragma once

#include "models/friendly_error.h"

#include <QString>

#include <exception>
#include <optional>

// Puts a caught failure into the assistant's words. Understands the failures of the shared HTTP
// client (DioException: its kind, status and the "code", "provider", "message" or "error" of a
// JSON error body); any other failure reads as a generic one. `whatFailed` is a short noun
// phrase of the caller ("open this document") used in the default title. Pure: no I/O, no
// logging, never throws.
[[nodiscard]] FriendlyError translateError(const std::exception& error,
                                           const std::optional<QString>& whatFailed = {});
// The same for a failure caught with catch (...); a failure of no exception type reads as
// generic.
[[nodiscard]] FriendlyError translateError(const std::exception_ptr& error,
                                           const std::optional<QString>& whatFailed = {});

// The message of translateError for the same arguments (the text of a failure toast).
[[nodiscard]] QString friendlyErrorMessage(const std::exception& error,
                                           const std::optional<QString>& whatFailed = {});
[[nodiscard]] QString friendlyErrorMessage(const std::exception_ptr& error,
                                           const std::optional<QString>& whatFailed = {});
