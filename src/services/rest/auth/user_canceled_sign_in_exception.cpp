#include "services/rest/auth/user_canceled_sign_in_exception.h"

const char* UserCanceledSignInException::what() const noexcept
{
    return "UserCanceledSignInException";
}
