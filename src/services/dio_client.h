#pragma once

#include <qcorotask.h>

// The one HTTP client of the program. Placeholder for start-up: the request chain, token
// refresh and error hook arrive with the network work.
class DioClient final {
public:
    DioClient() = delete;

    static QCoro::Task<void> init();
    [[nodiscard]] static bool isInitialized();
};
