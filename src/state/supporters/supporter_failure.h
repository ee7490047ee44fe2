#pragma once

#include <QString>

#include <exception>

// The text of a failure that a supporter screen reads ("404", "already supporting"): the error's
// own text as the diagnostic lines give it.
namespace SupporterFailure {

[[nodiscard]] QString textOf(const std::exception_ptr& failure);
// The failure's text, or the body of the service's reply to it, holds `needle`.
[[nodiscard]] bool mentions(const std::exception_ptr& failure, const QString& needle);

} // namespace SupporterFailure
