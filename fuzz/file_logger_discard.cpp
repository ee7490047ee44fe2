#include "services/stores/file_logger.h"

// The fuzz targets keep no diagnostic log: an entry is dropped.
void FileLogger::log(const QString&) {}
