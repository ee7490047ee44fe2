#pragma once

#include "repositories/input_stream_row.h"

#include <QList>
#include <QtGlobal>

// The streams of one listing and how many the service counts. The empty result has no rows
// and total 0.
struct InputStreamListResult final {
    QList<InputStreamRow> rows = {};
    qint64 total = 0;
};
