#include "utils/log_categories.h"

Q_LOGGING_CATEGORY(lcMain, "keld.main")
Q_LOGGING_CATEGORY(lcNet, "keld.net")
Q_LOGGING_CATEGORY(lcAuth, "keld.auth")
Q_LOGGING_CATEGORY(lcStore, "keld.store")
Q_LOGGING_CATEGORY(lcStream, "keld.stream")
Q_LOGGING_CATEGORY(lcDash, "keld.dash")
Q_LOGGING_CATEGORY(lcUi, "keld.ui")
