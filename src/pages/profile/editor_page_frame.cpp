#include "pages/profile/editor_page_frame.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace EditorPageFrame {

QPlainTextEdit* textEditor(const QString& accessibleName, const QString& text)
{
    auto* editor = new QPlainTextEdit;
    editor->setAccessibleName(accessibleName);
    editor->setPlaceholderText(QStringLiteral("Start writing..."));
    editor->setFrameShape(QFrame::NoFrame);
    editor->setFont(AppTheme::bodyLarge.font());
    editor->setPlainText(text);
    return editor;
}

void build(QWidget* page, const QString& title, QPlainTextEdit* editor,
           std::function<void()> onBack, std::function<void()> onSave)
{
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    bodyLayout->addWidget(editor);

    AppScaffold::Params params;
    params.title = title;
    params.body = body;
    params.showBack = true;
    params.onBack = std::move(onBack);
    params.actions = {[onSave = std::move(onSave)](QWidget* parent) -> QWidget* {
        return new TopBarIconButton(AppIcons::check, QObject::tr("Save"), onSave, parent);
    }};
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(params)));
}

void leave(QWidget* page)
{
    if (RouterNavigator* navigator = RouterNavigator::nearestOf(page)) {
        if (navigator->topWidget() == page) {
            navigator->pop();
        }
    }
}

} // namespace EditorPageFrame
