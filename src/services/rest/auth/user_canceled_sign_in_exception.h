#pragma once

#include <exception>

// The user refused access at the X provider ("access_denied" on the callback).
class UserCanceledSignInException final : public std::exception {
public:
    UserCanceledSignInException() = default;

    [[nodiscard]] const char* what() const noexcept override;
};
