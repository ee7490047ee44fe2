#pragma once

#include "theme/ui/overlay_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace SheetTest {

// A shown window whose overlay host holds a page with one focused field.
struct Window {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<OverlayHost> host;
    QPointer<QLineEdit> field;

    explicit Window(QSize size = {1200, 800})
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        layout->addWidget(host);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        field = new QLineEdit;
        field->setText(QStringLiteral("page field"));
        column->addWidget(field);
        column->addStretch(1);
        host->setPage(page);
        window->resize(size);
        window->show();
        window->activateWindow();
        field->setFocus();
    }

    [[nodiscard]] bool waitActive() const { return QTest::qWaitForWindowActive(window.get()); }

    // The surface (content) of the topmost sheet-layer entry, or null.
    template <typename Surface> [[nodiscard]] Surface* top() const
    {
        auto* entry = host ? host->topEntry(OverlayHost::Layer::sheet) : nullptr;
        return entry ? qobject_cast<Surface*>(entry->content()) : nullptr;
    }

    [[nodiscard]] int sheetEntries() const
    {
        int count = 0;
        for (const auto* entry : host->entries()) {
            count += entry->layer() == OverlayHost::Layer::sheet ? 1 : 0;
        }
        return count;
    }
};

// A mouse event with its own timestamp, sent straight to `target` (local and global positions
// taken from `target`).
inline void sendMouse(QWidget* target, QEvent::Type type, QPointF local, quint64 timestamp,
                      Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

} // namespace SheetTest
