#include "widgets/web/studio/sorel_clipboard_adapter.h"

#include "utils/log_categories.h"
#include "widgets/web/studio/deck_web_page.h"

#include <QChildEvent>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWebChannel>
#include <QWebEngineView>

namespace {

// The shape the adapter calls the host in: callHandler(name, ...args) gives a promise of the
// handler's answer. Built on the web channel's own client library, kept local to the script.
const char* const kHostShim = R"js(
var callHandler = (function () {
  var ready = new Promise(function (resolve) {
    try {
      new QWebChannel(qt.webChannelTransport, function (channel) {
        resolve(channel.objects[__HOST_OBJECT__] || null);
      });
    } catch (e) { resolve(null); }
  });
  return function (name) {
    var args = Array.prototype.slice.call(arguments, 1);
    return ready.then(function (host) {
      if (!host || typeof host[name] !== 'function') { return null; }
      return new Promise(function (resolve) {
        host[name].apply(host, args.concat([function (answer) { resolve(answer); }]));
      });
    });
  };
})();
)js";

const char* const kAdapter = R"js(
try {
  var board = navigator.clipboard;
  var ownWrite = board && typeof board.writeText === 'function' ? board.writeText.bind(board) : null;
  var writeShim = function (data) {
    var text = String(data);
    var answered = callHandler('deckClipboardWrite', text);
    if (ownWrite) {
      try { Promise.resolve(ownWrite(text)).catch(function () {}); } catch (e) {}
    }
    return answered.then(function () {});
  };
  var replaced = false;
  try {
    if (board) { board.writeText = writeShim; replaced = board.writeText === writeShim; }
  } catch (e) {}
  if (!replaced) {
    var substitute = { writeText: writeShim };
    if (board) {
      if (typeof board.readText === 'function') { substitute.readText = board.readText.bind(board); }
      if (typeof board.read === 'function') { substitute.read = board.read.bind(board); }
      if (typeof board.write === 'function') { substitute.write = board.write.bind(board); }
    }
    Object.defineProperty(navigator, 'clipboard', { value: substitute, configurable: true });
  }
} catch (e) {}

var lastPaste = 0;
var textTypes = ['text', 'search', 'url', 'tel', 'password', 'email'];
var isTextField = function (el) {
  if (!el) { return false; }
  if (el.tagName === 'TEXTAREA') { return true; }
  return el.tagName === 'INPUT' && textTypes.indexOf((el.type || 'text').toLowerCase()) >= 0;
};
var insertInto = function (el, text) {
  try {
    var start = el.selectionStart, end = el.selectionEnd;
    if (typeof start !== 'number' || typeof end !== 'number') { start = end = el.value.length; }
    el.value = el.value.slice(0, start) + text + el.value.slice(end);
    var caret = start + text.length;
    el.selectionStart = caret;
    el.selectionEnd = caret;
  } catch (e) {
    el.value = el.value + text;
  }
  el.dispatchEvent(new Event('input', { bubbles: true }));
};
var dispatchPaste = function (text) {
  var data;
  try {
    data = new DataTransfer();
    data.setData('text/plain', text);
  } catch (e) {
    data = { getData: function (type) { return type === 'text/plain' ? text : ''; } };
  }
  var event;
  try {
    event = new ClipboardEvent('paste', { bubbles: true, cancelable: true, clipboardData: data });
  } catch (e) {
    event = new Event('paste', { bubbles: true, cancelable: true });
  }
  if (event.clipboardData !== data) {
    try {
      Object.defineProperty(event, 'clipboardData', { value: data });
    } catch (e) {
      if (!event.clipboardData) { return; }
    }
  }
  (document.activeElement || document).dispatchEvent(event);
};
var paste = function () {
  var now = Date.now();
  if (now - lastPaste < 300) { return; }
  lastPaste = now;
  callHandler('deckClipboardReadText').then(function (text) {
    if (typeof text !== 'string' || text.length === 0) { return; }
    var el = document.activeElement;
    if (isTextField(el)) { insertInto(el, text); } else { dispatchPaste(text); }
  });
};
document.addEventListener('keydown', function (e) {
  if (String(e.key).toLowerCase() !== 'v') { return; }
  if (!(e.ctrlKey || e.metaKey) || e.altKey || e.shiftKey) { return; }
  e.preventDefault();
  paste();
}, true);
)js";

QString webChannelClient()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcUi, "[SorelClipboardAdapter] the web channel client library is missing");
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return source;
}

bool isPasteKey(const QKeyEvent* key)
{
    const auto mods = key->modifiers();
    return key->key() == Qt::Key_V && (mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
           !(mods & (Qt::AltModifier | Qt::ShiftModifier));
}

} // namespace

QWebEngineScript SorelClipboardAdapter::userScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("sorel-clipboard-adapter"));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    const QString shim = QString::fromUtf8(kHostShim).replace(
        QStringLiteral("__HOST_OBJECT__"),
        DeckWebPage::jsString(QString::fromLatin1(kChannelObjectName)));
    // One function scope keeps the channel library and the shim out of the page's globals; a
    // second install returns before it connects another channel client.
    script.setSourceCode(QStringLiteral("(function(){\n"
                                        "if (window.__qbClipboardAdapter) { return; }\n"
                                        "window.__qbClipboardAdapter = true;\n") +
                         webChannelClient() + shim + QString::fromUtf8(kAdapter) +
                         QStringLiteral("\n})();"));
    return script;
}

SorelClipboardAdapter* SorelClipboardAdapter::registerHandlers(QWebEngineView* view)
{
    auto* page = view ? qobject_cast<DeckWebPage*>(view->page()) : nullptr;
    if (!page) {
        return nullptr;
    }
    if (auto* existing =
            page->findChild<SorelClipboardAdapter*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    auto* adapter = new SorelClipboardAdapter(view, page);
    auto* channel = page->webChannel();
    if (!channel) {
        channel = new QWebChannel(page);
        page->setWebChannel(channel, QWebEngineScript::MainWorld);
    }
    channel->registerObject(QString::fromLatin1(kChannelObjectName), adapter);
    return adapter;
}

SorelClipboardAdapter::SorelClipboardAdapter(QWebEngineView* view, DeckWebPage* page)
    : QObject(page)
    , m_view(view)
    , m_page(page)
{
    // The view's render widget (its focus proxy) gets the key presses; it is made and remade
    // with the page's render process, so every child the view gains is watched.
    watch(view);
    for (auto* child : view->children()) {
        watch(child);
    }
}

void SorelClipboardAdapter::watch(QObject* object)
{
    if (object && object->isWidgetType()) {
        object->installEventFilter(this);
    }
}

bool SorelClipboardAdapter::event(QEvent* event)
{
    // The web channel offers every published object's deleteLater to the page; the adapter
    // lives exactly as long as its page, which deletes it directly, so a page's request to
    // delete it is dropped.
    if (event->type() == QEvent::DeferredDelete) {
        return true;
    }
    return QObject::event(event);
}

bool SorelClipboardAdapter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && watched == m_view) {
        watch(static_cast<QChildEvent*>(event)->child());
    } else if (event->type() == QEvent::KeyPress && isPasteKey(static_cast<QKeyEvent*>(event))) {
        m_pasteKeySeen.start();
    }
    return QObject::eventFilter(watched, event);
}

QVariant SorelClipboardAdapter::deckClipboardWrite(const QVariant& text)
{
    if (!m_page || !m_page->showsDeck()) {
        return {};
    }
    if (text.typeId() == QMetaType::QString) {
        QGuiApplication::clipboard()->setText(text.toString());
    }
    return true;
}

QVariant SorelClipboardAdapter::deckClipboardReadText()
{
    if (!m_page || !m_page->showsDeck()) {
        return {};
    }
    // One read per paste key press, and only shortly after it.
    const bool pasteJustPressed =
        m_pasteKeySeen.isValid() && m_pasteKeySeen.elapsed() <= kPasteWindowMs;
    m_pasteKeySeen.invalidate();
    if (!pasteJustPressed) {
        return {};
    }
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        return {};
    }
    return text;
}
