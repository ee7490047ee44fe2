#pragma once

#include "services/stores/key_value_box_backend.h"

#include <QObject>

// The entry of the store module: the one object the program reaches Qt SQL through. Made by the
// plugin loader when the first box is opened, never deleted.
class StoreModulePlugin final : public QObject, public KeyValueBoxFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELD_KEY_VALUE_BOX_FACTORY_IID)
    Q_INTERFACES(KeyValueBoxFactory)
public:
    explicit StoreModulePlugin(QObject* parent = nullptr);

    [[nodiscard]] std::unique_ptr<KeyValueBoxBackend> createBox() const override;
};
