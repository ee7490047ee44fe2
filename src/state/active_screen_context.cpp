#include "state/active_screen_context.h"

ActiveScreenContext::ActiveScreenContext(QObject* parent) : QObject(parent) {}
