#include "state/floating_composer_session.h"

FloatingComposerSession::FloatingComposerSession(QObject* parent) : QObject(parent) {}
