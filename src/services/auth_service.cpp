#include "services/auth_service.h"

AuthService::AuthService(QObject* parent) : QObject(parent) {}

QCoro::Task<void> AuthService::initialize()
{
    co_return;
}
