#include "services/dio_client.h"

namespace {
bool g_initialized = false;
}

QCoro::Task<void> DioClient::init()
{
    g_initialized = true;
    co_return;
}

bool DioClient::isInitialized()
{
    return g_initialized;
}
