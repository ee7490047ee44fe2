#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>

// Starts one test function of this test program in a process of its own, with `environment`
// (this process's, with the keys the check needs added), its output and errors merged: a check
// that needs a fresh process (nothing loaded yet, or the program's end) runs there, and the
// caller waits for `child` and reads what it printed.
inline void startTestInChild(QProcess& child, const QString& testClass, const QString& function,
                             const QProcessEnvironment& environment)
{
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-nocrashhandler"), QStringLiteral("-class"), testClass, function});
}
