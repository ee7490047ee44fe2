#include "services/user_canceled_sign_in_exception.h"

const char* UserCanceledSignInException::what() const noexcept
{
    return "UserCanceledSignInException";
}
