#pragma once

// Metatypes of the types that several test classes put into QTest data columns. Declared once
// here: test classes of an area are compiled together, and a second declaration of the same type
// would be a redefinition.

#include "support/fake_service.h"
#include "state/composer_mode.h"
#include "utils/json_read.h"

#include <QMetaType>
#include <QString>

#include <optional>

Q_DECLARE_METATYPE(JsonReadError::Kind)
Q_DECLARE_METATYPE(FakeService::Reply)
Q_DECLARE_METATYPE(FakeService::Cut)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(ComposerMode)
