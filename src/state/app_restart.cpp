#include "state/app_restart.h"

AppRestart& AppRestart::notifier()
{
    static AppRestart* instance = new AppRestart;
    return *instance;
}

void AppRestart::setValue(int value)
{
    if (value == m_value) {
        return;
    }
    m_value = value;
    Q_EMIT valueChanged(value);
}
