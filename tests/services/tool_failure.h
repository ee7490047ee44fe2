#pragma once

#include "support/await_task.h"

#include "services/media/video_tool_errors.h"

#include <QString>

#include <qcorotask.h>

// Runs the task to its end and gives the message of the encoder-tools error it raised, or an
// empty text when it raised none. Any other failure is rethrown.
template <typename T> QString toolFailure(QCoro::Task<T> task)
{
    try {
        TestAwait::awaitTask(std::move(task));
    } catch (const VideoToolError& error) {
        return error.message();
    }
    return {};
}
