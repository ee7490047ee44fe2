#pragma once

#include <stdexcept>
#include <string>

// A failure of a simulated request: a value of the wrong type (typeError) or a request the
// session's state cannot take (stateError). The transport turns it into the failed request's
// error; it never leaves the request.
class SimulatedOnboardingError final : public std::runtime_error {
public:
    enum class Kind { typeError, stateError };
    SimulatedOnboardingError(Kind kind, const std::string& message)
        : std::runtime_error(message)
        , m_kind(kind)
    {
    }
    [[nodiscard]] Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
