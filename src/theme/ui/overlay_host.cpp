#include "theme/ui/overlay_host.h"

#include "theme/ui/accessible_role.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
QList<QWidget*> focusables(QWidget* root)
{
    QList<QWidget*> list;
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && w->isVisibleTo(root) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            list.append(w);
        }
    }
    return list;
}
} // namespace

OverlayHost::OverlayHost(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OverlayHost"));
    qApp->installEventFilter(this);
}

OverlayHost::~OverlayHost()
{
    qApp->removeEventFilter(this);
    // Entries are children and go with the host; forget them first so no handler runs.
    m_entries.clear();
}

OverlayHost* OverlayHost::of(const QWidget* context)
{
    OverlayHost* found = nullptr;
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<OverlayHost*>(const_cast<QWidget*>(w))) {
            found = host;
        }
    }
    return found;
}

void OverlayHost::setPage(QWidget* page)
{
    if (m_page == page) {
        return;
    }
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    if (page) {
        page->setParent(this);
        page->setGeometry(rect());
        page->show();
    }
    restack();
}

OverlayHost::Entry* OverlayHost::push(Layer layer, QWidget* content, Options options)
{
    auto* entry = new Entry(this, layer, content, std::move(options), ++m_sequence);
    m_entries.append(entry);
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry* a, const Entry* b) {
        return a->m_layer != b->m_layer ? a->m_layer < b->m_layer : a->m_sequence < b->m_sequence;
    });
    entry->reposition();
    entry->show();
    restack();
    if (entry->m_options.modal) {
        entry->m_returnFocus = QApplication::focusWidget();
        const QList<QWidget*> list = focusables(entry);
        if (!list.isEmpty()) {
            list.first()->setFocus(Qt::PopupFocusReason);
        } else {
            entry->setFocus(Qt::PopupFocusReason);
        }
    }
    return entry;
}

OverlayHost::Entry* OverlayHost::push(Layer layer, QWidget* content)
{
    return push(layer, content, Options{});
}

void OverlayHost::remove(Entry* entry)
{
    if (!entry || !m_entries.removeOne(entry)) {
        return;
    }
    const QPointer<QWidget> returnFocus = entry->m_returnFocus;
    const bool hadFocus = entry->isAncestorOf(QApplication::focusWidget());
    entry->hide();
    entry->deleteLater();
    if (returnFocus && (hadFocus || !QApplication::focusWidget())) {
        returnFocus->setFocus(Qt::PopupFocusReason);
    }
}

bool OverlayHost::dismissTop()
{
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        Entry* entry = *it;
        if (entry->m_layer != Layer::sheet && entry->m_layer != Layer::popup) {
            continue;
        }
        if (entry->m_options.dismissOnEscape) {
            entry->dismiss();
            return true;
        }
        return entry->m_options.modal;
    }
    return false;
}

QList<OverlayHost::Entry*> OverlayHost::entries() const
{
    return m_entries;
}

OverlayHost::Entry* OverlayHost::topEntry(Layer layer) const
{
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if ((*it)->m_layer == layer) {
            return *it;
        }
    }
    return nullptr;
}

void OverlayHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAll();
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_entries.isEmpty()) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape && key->key() != Qt::Key_Back) {
        return QWidget::eventFilter(watched, event);
    }
    QWidget* top = window();
    bool ours = false;
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
        ours = widget->window() == top;
    } else if (auto* handle = qobject_cast<QWindow*>(watched)) {
        ours = handle == top->windowHandle();
    }
    // Taken once: a handled key stops its propagation here.
    if (ours && dismissTop()) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayHost::restack()
{
    if (m_page) {
        m_page->lower();
    }
    for (Entry* entry : std::as_const(m_entries)) {
        entry->raise();
    }
}

void OverlayHost::placeAll()
{
    if (m_page) {
        m_page->setGeometry(rect());
    }
    for (Entry* entry : std::as_const(m_entries)) {
        entry->reposition();
    }
}

OverlayHost::Entry::Entry(OverlayHost* host, Layer layer, QWidget* content, Options options,
                          quint64 sequence)
    : QWidget(host)
    , m_host(host)
    , m_layer(layer)
    , m_content(content)
    , m_options(std::move(options))
    , m_sequence(sequence)
{
    setObjectName(QStringLiteral("OverlayEntry"));
    if (content) {
        content->setParent(this);
        content->show();
    }
    if (m_options.modal) {
        // It holds the focus while it is up: to a screen reader, the dialog it is.
        setFocusPolicy(Qt::StrongFocus);
        AccessibleRole::set(this, QAccessible::Dialog);
    }
}

bool OverlayHost::Entry::coversWindow() const
{
    return m_options.modal || m_options.dismissOnBarrier || m_options.barrier.alpha() > 0;
}

void OverlayHost::Entry::dismiss()
{
    if (m_dismissed) {
        return;
    }
    m_dismissed = true;
    const QPointer<Entry> self(this);
    if (m_options.onDismiss) {
        m_options.onDismiss();
    }
    if (self) {
        m_host->remove(this);
    }
}

void OverlayHost::Entry::reposition()
{
    const QSize hostSize = m_host->size();
    const QRect place =
        m_options.placement ? m_options.placement(hostSize) : QRect(QPoint(0, 0), hostSize);
    if (coversWindow()) {
        setGeometry(QRect(QPoint(0, 0), hostSize));
        if (m_content) {
            m_content->setGeometry(place);
        }
    } else {
        setGeometry(place);
        if (m_content) {
            m_content->setGeometry(QRect(QPoint(0, 0), place.size()));
        }
    }
}

void OverlayHost::Entry::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (m_options.barrier.alpha() > 0) {
        QPainter painter(this);
        painter.fillRect(rect(), m_options.barrier);
    }
}

void OverlayHost::Entry::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_options.dismissOnBarrier &&
        (!m_content || !m_content->geometry().contains(event->position().toPoint()))) {
        dismiss();
    }
}

bool OverlayHost::Entry::focusNextPrevChild(bool next)
{
    if (!m_options.modal) {
        return QWidget::focusNextPrevChild(next);
    }
    const QList<QWidget*> list = focusables(this);
    if (list.isEmpty()) {
        return true;
    }
    const auto at = list.indexOf(QApplication::focusWidget());
    const auto count = list.size();
    const auto index = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    list.at(index)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
