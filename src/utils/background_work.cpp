#include "utils/background_work.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

struct BackgroundPool {
    BackgroundPool()
    {
        pool.setObjectName(QStringLiteral("background-work"));
        // Ended with the application object, as the global pool is, and not with the program's
        // statics, after the objects the jobs report to are gone.
        qAddPostRoutine([] { endJobs(); });
    }

    static void endJobs();

    QThreadPool pool;
};
Q_GLOBAL_STATIC(BackgroundPool, backgroundPool)

void BackgroundPool::endJobs()
{
    if (backgroundPool.exists()) {
        backgroundPool->pool.waitForDone();
    }
}

} // namespace

QThreadPool& BackgroundWork::pool()
{
    return backgroundPool->pool;
}
