#pragma once

#include "support/fake_service.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

namespace ControllerCloseCheck {

// A page closed while its controller's request runs: with the reply to `method` `path` held
// open, `start` makes that request; destroying the controller then aborts it (its connection
// closes), and nothing follows: no further request, and no changed() announced after. Reports
// through the QTest macros. A controller that reads several paths at once names the others
// in `alongside` (GETs): they are held open too, and every one must have arrived before the
// count of requests is taken, or a late one would look like a request made after the close.
template <typename Controller>
void closesMidRequest(FakeService& fake, const QByteArray& method, const QString& path,
                      std::unique_ptr<Controller> controller,
                      const std::function<void(Controller&)>& start,
                      const QStringList& alongside = {})
{
    fake.on(method, path, FakeService::Reply::hanging());
    for (const QString& other : alongside) {
        fake.on("GET", other, FakeService::Reply::hanging());
    }
    QSignalSpy changed(controller.get(), &Controller::changed);
    start(*controller);
    QTRY_COMPARE_WITH_TIMEOUT(fake.count(method, path), 1, 3000);
    for (const QString& other : alongside) {
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", other), 1, 3000);
    }
    const qsizetype sent = fake.requests().size();
    changed.clear();
    controller.reset();
    QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
    QCOMPARE(fake.requests().size(), sent);
    QCOMPARE(changed.count(), 0);
}

} // namespace ControllerCloseCheck
