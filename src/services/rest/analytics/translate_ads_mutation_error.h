#pragma once

#include <QString>

#include <exception>
#include <optional>

// The sentence to show when an edit of an ad campaign failed on the outside ad platform, read
// from the platform's error text; nothing when no rule applies (the caller shows its own generic
// failure). `platform` is the wire word of the ads service ("meta", "google", "linkedin").
// Matching ignores case. Pure: no I/O, no logging, never throws.
[[nodiscard]] std::optional<QString> translateAdsMutationError(const std::exception& error,
                                                               const QString& platform);
// The same for a failure caught with catch (...); one of no exception type gives nothing.
[[nodiscard]] std::optional<QString> translateAdsMutationError(const std::exception_ptr& error,
                                                               const QString& platform);
