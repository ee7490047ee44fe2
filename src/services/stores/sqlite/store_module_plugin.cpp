#include "services/stores/sqlite/store_module_plugin.h"

#include "services/stores/sqlite/sqlite_key_value_box.h"

StoreModulePlugin::StoreModulePlugin(QObject* parent)
    : QObject(parent)
{
}

std::unique_ptr<KeyValueBoxBackend> StoreModulePlugin::createBox() const
{
    return std::make_unique<SqliteKeyValueBox>();
}
