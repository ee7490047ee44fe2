#include "pages/office/office_pages.h"

#include "pages/conversations/content_page.h"
#include "pages/office/task_detail_page_v2.h"
#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildTaskDetailPageV2(const RouterState& state)
{
    return new TaskDetailPageV2(state);
}

QWidget* buildContentPage(const RouterState&)
{
    return new ContentPage();
}
