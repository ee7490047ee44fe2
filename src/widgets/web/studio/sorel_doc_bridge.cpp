#include "widgets/web/studio/sorel_doc_bridge.h"

#include "widgets/web/studio/deck_web_page.h"

#include <QPointer>
#include <QVariant>
#include <QWebEngineScript>

#include <coroutine>

namespace {

const char* const kReadForSave = R"js((function () {
  try {
    if (!window.sorel || !window.sorel.doc) { return null; }
    var json = JSON.stringify(window.sorel.doc);
    window.__qbDeckPendingBaseline = json;
    return json;
  } catch (e) { return null; }
})())js";

const char* const kCommitBaseline = R"js((function () {
  if (typeof window.__qbDeckPendingBaseline === 'string') {
    window.__qbDeckBaseline = window.__qbDeckPendingBaseline;
  }
  return null;
})())js";

const char* const kCheckDirty = R"js((function () {
  try {
    if (!window.sorel || !window.sorel.doc) { return -1; }
    var json = JSON.stringify(window.sorel.doc);
    if (typeof window.__qbDeckBaseline !== 'string') {
      window.__qbDeckBaseline = json;
      return 0;
    }
    return json === window.__qbDeckBaseline ? 0 : 1;
  } catch (e) { return -1; }
})())js";

// Awaits one script run in the page's own world. A page that is gone (or does not show the
// deck) answers an invalid value; the web engine answers pending runs empty when it goes away.
class ScriptRun {
public:
    ScriptRun(DeckWebPage* page, const char* source)
        : m_page(page)
        , m_source(QString::fromUtf8(source))
    {
    }

    [[nodiscard]] bool await_ready() const noexcept { return !m_page || !m_page->showsDeck(); }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        m_page->runJavaScript(m_source, QWebEngineScript::MainWorld,
                              [this, waiter](const QVariant& result) {
                                  m_result = result;
                                  waiter.resume();
                              });
    }
    [[nodiscard]] QVariant await_resume() const { return m_result; }

private:
    QPointer<DeckWebPage> m_page;
    QString m_source;
    QVariant m_result;
};

} // namespace

QCoro::Task<std::optional<QString>> SorelDocBridge::readDocForSave(DeckWebPage* page)
{
    ScriptRun run(page, kReadForSave);
    const QVariant answer = co_await run;
    std::optional<QString> text;
    if (answer.isValid() && !answer.isNull()) {
        const QString value = answer.toString();
        if (!value.isEmpty() && value != QLatin1String("null")) {
            text = value;
        }
    }
    co_return text;
}

QCoro::Task<void> SorelDocBridge::commitSavedBaseline(DeckWebPage* page)
{
    ScriptRun run(page, kCommitBaseline);
    co_await run;
}

QCoro::Task<std::optional<bool>> SorelDocBridge::checkDirty(DeckWebPage* page)
{
    ScriptRun run(page, kCheckDirty);
    const QVariant answer = co_await run;
    std::optional<bool> dirty;
    bool isNumber = false;
    switch (answer.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        isNumber = true;
        break;
    default:
        break;
    }
    if (isNumber) {
        const double value = answer.toDouble();
        if (value != -1) {
            dirty = value == 1;
        }
    }
    co_return dirty;
}
