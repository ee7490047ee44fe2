#include "app/main_window.h"

#include "config/brand_config.h"

#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(BrandConfig::appName());
    setAccessibleName(BrandConfig::appName());
    setMinimumSize(480, 400);
    resize(1280, 800);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void MainWindow::setContent(QWidget* content)
{
    if (m_content == content) {
        return;
    }
    if (m_content) {
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        layout()->addWidget(m_content);
    }
}
