#pragma once

// The QTRY_* checks of QtTest look at their condition every 50 ms: one whose event comes a
// millisecond after the check still costs 50 ms, and a test run spends most of its waiting there.
// Every test area is compiled with this header first (tests/CMakeLists.txt): the same checks,
// with the same time-outs and failure messages, look every 5 ms instead.
//
// It replaces the step in Qt's own macro, whose shape is known for the Qt this project builds
// with (Debian's 6.4); any other Qt keeps its own step.

#include <QtTest/qtestcase.h>

#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0) &&           \
    defined(QTRY_IMPL) && defined(QTRY_LOOP_IMPL) && defined(QTRY_TIMEOUT_DEBUG_IMPL)
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                   \
    const int qt_test_step = (timeout) < 35 ? (timeout) / 7 + 1 : 5;                               \
    const int qt_test_timeoutValue = timeout;                                                      \
    {QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step)} QTRY_TIMEOUT_DEBUG_IMPL(            \
        expr, qt_test_timeoutValue, qt_test_step)
#endif
