#include "pages/office/office_pages.h"

#include "pages/conversations/content_page.h"
#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildContentPage(const RouterState&)
{
    return new ContentPage();
}
