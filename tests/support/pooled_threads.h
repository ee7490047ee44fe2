#pragma once

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>

// The threads of a toolkit pool that this process has now, by the name the pools give them (the
// thread ids). The raster engine hands large blends to the global pool: a test of painting that
// must stay on the painting thread lets that pool's idle threads go
// (QThreadPool::globalInstance()->waitForDone()), paints, and finds no thread that was not
// there before (another pool's threads may live on).
inline QSet<QString> pooledThreads()
{
    QSet<QString> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)") {
            threads.insert(task);
        }
    }
    return threads;
}
