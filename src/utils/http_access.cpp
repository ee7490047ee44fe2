#include "utils/http_access.h"

#include "utils/plugin_module.h"

#include <stdexcept>

namespace {

PluginModule& networkModule()
{
    static PluginModule module(
        QStringLiteral("keld_network"), QStringLiteral("network module"),
        [](QObject* plugin) { return qobject_cast<HttpAccessFactory*>(plugin) != nullptr; });
    return module;
}

HttpAccessFactory* factory()
{
    return qobject_cast<HttpAccessFactory*>(networkModule().instance());
}

} // namespace

HttpAccess* HttpAccesses::create(QObject* parent)
{
    HttpAccessFactory* made = factory();
    return made ? made->createAccess(parent) : nullptr;
}

ConnectivitySource* HttpAccesses::createConnectivitySource(QObject* parent)
{
    HttpAccessFactory* made = factory();
    return made ? made->createConnectivitySource(parent) : nullptr;
}

bool HttpAccesses::isLoopbackAddress(const QString& host)
{
    HttpAccessFactory* made = factory();
    return made && made->isLoopbackAddress(host);
}

QString HttpAccesses::errorText()
{
    return networkModule().errorText();
}

LazyHttpAccess::LazyHttpAccess(QObject* parent,
                               std::optional<QNetworkRequest::RedirectPolicy> redirects)
    : m_parent(parent)
    , m_redirects(redirects)
{
}

HttpAccess& LazyHttpAccess::get()
{
    if (!m_access) {
        m_access = HttpAccesses::create(m_parent);
        if (!m_access) {
            throw std::runtime_error(HttpAccesses::errorText().toStdString());
        }
        if (m_redirects) {
            m_access->setRedirectPolicy(*m_redirects);
        }
    }
    return *m_access;
}
